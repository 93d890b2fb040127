/*
 * Rethrows the exception being handled to recover its type, then logs one error line, with what()
 * added when it derives from std::exception.
 */
#include "engine/support/Guard.h"

#include "engine/support/Log.h"

#include <exception>

namespace Quillmere::Engine {

void LogCaughtException(const std::string& what) {
    try {
        // With no exception in flight, this ends the process through std::terminate.
        throw;
    } catch (const std::exception& e) {
        Log::Error(what + " failed: " + e.what());
    } catch (...) {
        Log::Error(what + " failed");
    }
}

} // namespace Quillmere::Engine
