#pragma once

// Shared by the benchmarks: CPU clocks, medians, the resident size, the report lines printed
// beside their budgets, and the default platform.

#include <QFile>
#include <QtGlobal>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace BenchReport {

inline double cpuMicroseconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}
// CPU time of the calling thread (the UI thread): what the program itself spends, whatever
// else the machine runs.
inline double threadCpuMicroseconds() { return cpuMicroseconds(CLOCK_THREAD_CPUTIME_ID); }
inline double processCpuMicroseconds() { return cpuMicroseconds(CLOCK_PROCESS_CPUTIME_ID); }
inline double monotonicMicroseconds() { return cpuMicroseconds(CLOCK_MONOTONIC); }

inline double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Median CPU time of the UI thread spent in `action` over `repeats`, in microseconds; `prepare`
// runs untimed before each.
inline double medianCpu(int repeats, const std::function<void()>& action, const std::function<void()>& prepare = {}) {
    std::vector<double> times;
    for (int i = 0; i < repeats; ++i) {
        if (prepare)
            prepare();
        const double start = threadCpuMicroseconds();
        action();
        times.push_back(threadCpuMicroseconds() - start);
    }
    return median(times);
}

// VmRSS of this process, in kB.
inline long residentKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toLong();
    }
    return -1;
}

// One figure beside its budget; returns whether it is within.
inline bool under(const char* what, double measured, double budget, const char* unit) {
    const bool ok = measured < budget;
    std::printf("%-58s %10.3f %-3s budget < %8.3f %-3s %s\n", what, measured, unit, budget, unit,
                ok ? "OK" : "OVER BUDGET");
    return ok;
}

// A growth or a ratio beside its ceiling.
// The benchmarks paint offscreen unless a platform is chosen (scripts/bench chooses the offscreen
// platform with the cash desk's screen size). Call before the application is made.
inline void offscreenUnlessChosen() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

inline bool atMost(const char* what, double ratio, double ceiling) {
    const bool ok = ratio <= ceiling;
    std::printf("%-58s %10.2f x   budget <= %7.2f x   %s\n", what, ratio, ceiling, ok ? "OK" : "OVER BUDGET");
    return ok;
}

} // namespace BenchReport
