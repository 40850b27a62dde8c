#pragma once

#include "bench_report.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

// Watches a window: once its first paint is done, prints when (monotonic clock), the process's
// CPU time and its resident size on one line, then quits the application. bench_pairs reads
// the line.
class FirstPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Paint || m_seen)
            return false;
        m_seen = true;
        QTimer::singleShot(0, qApp, [] {
            std::printf("painted_us=%.0f cpu_us=%.0f rss_kb=%ld\n", BenchReport::monotonicMicroseconds(),
                        BenchReport::processCpuMicroseconds(), BenchReport::residentKilobytes());
            std::fflush(stdout);
            QApplication::quit();
        });
        return false;
    }

private:
    bool m_seen = false;
};
