#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

// The benchmarks' clock: steady, read in milliseconds.
using Clock = std::chrono::steady_clock;

inline double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The middle of the runs (the upper one of an even count): one run slowed by the machine does not move it.
inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
