/*
 * Keeps one process-wide set of plain pointers that Use fills, Reset clears and callers read
 * through Current.
 */
#include "platform/Services.h"

#include "platform/PlatformServices.h"

namespace Quillmere::Platform {

Services& Services::Current() {
    static Services current;
    return current;
}

// Only addresses are kept, so both arguments must live until Reset or another Use.
void Services::Use(PlatformServices& services, MainThreadDispatcher& dispatcher) {
    Services& s = Current();
    s.Dispatcher = &dispatcher;
    s.Device = &services.Device();
    s.Files = &services.Files();
    s.Http = &services.Http();
    s.Ping = &services.Ping();
    s.Opener = &services.Opener();
    s.Notifications = &services.Notifications();
    s.Analytics = &services.Analytics();
    s.SignIn = &services.SignIn();
    s.Pictures = &services.Pictures();
    s.Tapsell = &services.Tapsell();
    s.Adivery = &services.Adivery();
    s.Admob = &services.Admob();
}

// Assigns in place, so references from Current stay valid.
void Services::Reset() { Current() = Services{}; }

} // namespace Quillmere::Platform
