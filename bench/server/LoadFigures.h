#pragma once
// The load tool's arithmetic on what it measured: percentiles, maxima, durations and a process's memory.

#include <chrono>
#include <vector>

namespace Quillmere::Load {

using Clock = std::chrono::steady_clock;

double Percentile(std::vector<double> values, double fraction);
double Max(const std::vector<double>& values);
double Milliseconds(Clock::duration duration);
// Resident memory of a process in KiB (0 when it cannot be read).
long ResidentKiB(int pid);

} // namespace Quillmere::Load
