/*
 * Gathers lateness samples in one vector that the recording and the taking threads share under a
 * mutex.
 */
#include "server/TickLateness.h"

namespace Quillmere::Server {

void TickLateness::Record(std::chrono::steady_clock::duration late) {
    const double milliseconds = std::chrono::duration<double, std::milli>(late).count();
    const std::lock_guard lock(mutex);
    // Dropping half at once makes the costly shift rare: once per 32768 records while nobody
    // takes.
    if (samples.size() >= MaxSamples)
        samples.erase(samples.begin(), samples.begin() + MaxSamples / 2);
    samples.push_back(milliseconds);
}

std::vector<double> TickLateness::Take() {
    const std::lock_guard lock(mutex);
    std::vector<double> taken;
    taken.swap(samples);
    return taken;
}

} // namespace Quillmere::Server
