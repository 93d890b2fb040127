#pragma once
// Whether the operating system reports a way out: an interface other than loopback, up, with an address.

namespace Quillmere::Platform {

class NetworkReachability {
public:
    static bool IsReachable();
};

} // namespace Quillmere::Platform
