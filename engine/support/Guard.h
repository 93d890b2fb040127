#pragma once
// Calls from the engine's passes into game code. An exception that leaves the call is logged as an error
// naming what was running, and goes no further: one faulty callback never ends the frame loop.

#include <string>
#include <utility>

namespace Quillmere::Engine {

// Logs "<what> failed: <reason>" for the exception being handled; call it only inside a catch block.
void LogCaughtException(const std::string& what);

// Runs `call`; on an exception logs describe() (built only then) and returns false.
template <class Describe, class Call> bool Guarded(Describe&& describe, Call&& call) {
    try {
        std::forward<Call>(call)();
        return true;
    } catch (...) {
        LogCaughtException(std::forward<Describe>(describe)());
        return false;
    }
}

} // namespace Quillmere::Engine
