#pragma once

// Timing and reporting shared by the on-screen benchmarks.

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace BenchFigures {

// Median time of `action` in microseconds; `between` runs untimed after each.
inline double medianMicroseconds(int iterations, const std::function<void()>& action,
                                 const std::function<void()>& between = {}) {
    std::vector<double> times;
    for (int i = 0; i < iterations; ++i) {
        QElapsedTimer timer;
        timer.start();
        action();
        times.push_back(double(timer.nsecsElapsed()) / 1000.0);
        if (between)
            between();
    }
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

// One line: the figure beside its budget; false when over it.
inline bool printBudget(const char* what, double measured, double budget) {
    const bool ok = measured < budget;
    std::printf("%-52s %10.1f us   budget < %8.1f us   %s\n", what, measured, budget, ok ? "OK" : "DEPASSE");
    return ok;
}

} // namespace BenchFigures
