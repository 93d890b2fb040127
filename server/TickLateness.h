#pragma once
// How late the match clock's ticks fire, for whoever watches the server under load: the game thread records,
// any thread takes what was recorded since it last looked.

#include <chrono>
#include <cstddef>
#include <mutex>
#include <vector>

namespace Quillmere::Server {

class TickLateness {
public:
    // Past this many samples not taken, the oldest are dropped, so that nobody watching costs no memory.
    static constexpr std::size_t MaxSamples = 1 << 16;

    void Record(std::chrono::steady_clock::duration late);
    // The lateness of every tick since the last call, in milliseconds, oldest first.
    std::vector<double> Take();

private:
    std::mutex mutex;
    std::vector<double> samples;
};

} // namespace Quillmere::Server
