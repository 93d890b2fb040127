#pragma once
// The process's limit on open files, which bounds how many connections it can hold: raised to the hard limit at
// start.

#include <cstdint>

namespace Quillmere::Server {

struct OpenFileLimit {
    std::uint64_t Before = 0;  // the soft limit found
    std::uint64_t Now = 0;     // the soft limit in force afterwards
    std::uint64_t Hard = 0;

    // Raises the soft limit as far as the hard limit allows; on failure Now stays Before.
    static OpenFileLimit Raise();
};

} // namespace Quillmere::Server
