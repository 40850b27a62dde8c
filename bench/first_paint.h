#pragma once

#include "bench_report.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

// Watches a window: once its first paint is done, prints when (monotonic clock), the process's
// CPU time and its resident size on one line, then quits the application. bench_pairs reads
// the line.
//
// The first paint event of any widget (the window's own may never come when its children cover
// it) starts the paint of the whole window, which ends when the event loop takes its next
// event. The measure is then taken by an event posted at high priority: it is delivered before
// whatever the program posted for later when its window was first exposed (the update check of
// the login screen).
class FirstPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::HighEventPriority);
        }
        return false;
    }

    void customEvent(QEvent*) override {
        std::printf("painted_us=%.0f cpu_us=%.0f rss_kb=%ld\n", BenchReport::monotonicMicroseconds(),
                    BenchReport::processCpuMicroseconds(), BenchReport::residentKilobytes());
        std::fflush(stdout);
        QApplication::quit();
    }

private:
    bool m_seen = false;
};

// Shows the window maximised, its first paint watched, and runs the application until the
// measure is printed.
inline int runToFirstPaint(QApplication& application, QWidget& window) {
    FirstPaint firstPaint;
    window.installEventFilter(&firstPaint);
    window.resize(1280, 800);
    window.showMaximized();
    return application.exec();
}
