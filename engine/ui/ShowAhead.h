#pragma once
// Tells the front end that hidden elements of the screen are about to show (a window that opens in a few
// seconds, with its pictures already chosen), so that it makes their pictures ready in the background
// beforehand instead of in the frame they first appear. The window looks over the whole screen, hidden
// parts included, on the frame after a request; a headless run has nothing to make ready.

#include <cstdint>

namespace Quillmere::Engine {

class ShowAhead {
public:
    static void Request() { ++serial; }
    // Grows with every request; the front end compares it with the one it last served.
    static std::uint64_t Serial() { return serial; }

private:
    static inline std::uint64_t serial = 0;
};

} // namespace Quillmere::Engine
