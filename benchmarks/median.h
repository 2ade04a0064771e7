#pragma once
// The middle value of a benchmark's samples (the upper middle of an even count): the figure the benchmarks
// report where single samples move with the load of a shared machine.

#include <algorithm>
#include <vector>

inline double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}
