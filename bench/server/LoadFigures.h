#pragma once
// The load tool's arithmetic on what it measured: percentiles, maxima, durations and a process's memory.

#include <chrono>
#include <cstddef>
#include <vector>

namespace Quillmere::Load {

using Clock = std::chrono::steady_clock;

// Interpolated between the two nearest ranks, so that a percentile of few samples is not one sample's value.
double Percentile(std::vector<double> values, double fraction);
// Whether fewer than ten samples lie above that percentile of count samples: too few for it to be more than noise.
bool FewAbove(std::size_t count, double fraction);
double Max(const std::vector<double>& values);
double Milliseconds(Clock::duration duration);
// Resident memory of a process in KiB (0 when it cannot be read).
long ResidentKiB(int pid);

} // namespace Quillmere::Load
