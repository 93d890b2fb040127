/*
 * Logs the exception being handled under a caller's label, and builds such labels for component
 * hooks. LogCaughtException rethrows it to learn its type, so it must run inside a catch block.
 */
#include "engine/Guard.h"

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Node.h"

#include <exception>

namespace Quillmere::Engine {

void LogCaughtException(const std::string& what) {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(what + " failed: " + e.what());
    } catch (...) {
        Log::Error(what + " failed");
    }
}

std::string HookName(const char* hook, const Component& component) {
    const Node* node = component.GetNode();
    return std::string(hook) + " of \"" + (node ? node->Name() : std::string("?")) + "\"";
}

} // namespace Quillmere::Engine
