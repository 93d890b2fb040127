#pragma once
// A display for the window tests: a private Xvfb server started once per test process (on a display
// number it picks itself, so parallel test processes never collide) and stopped at exit. With
// QUILLMERE_TEST_USE_DISPLAY set, the display in DISPLAY is used instead.

#include <string>

namespace Quillmere::Engine::Sdl::Testing {

class XvfbDisplay {
public:
    // True when SDL can open windows; otherwise Problem() says why.
    static bool Ensure();
    static const std::string& Problem();
};

} // namespace Quillmere::Engine::Sdl::Testing
