/*
 * Animates busy progress bars on demand: drawing such a bar asks chunkStart for a position, which
 * registers the bar and starts the timer; each tick drops the bars no longer shown busy and
 * repaints the rest, which leads back to chunkStart.
 */
#include "ui_kit/busy_bars.h"

#include <QProgressBar>

#include <algorithm>

namespace {

// The chunk moves 480 pixels a second, drawn 60 times a second.
constexpr qint64 pixelsPerSecond = 480;
constexpr int frameMilliseconds = 16;

bool isShownBusy(const QProgressBar* bar) {
    return bar && bar->isVisible() && bar->minimum() == 0 && bar->maximum() == 0;
}

} // namespace

BusyBars::BusyBars() {
    m_frames.setInterval(frameMilliseconds);
    connect(&m_frames, &QTimer::timeout, this, &BusyBars::repaintBusyBars);
    m_clock.start();
}

int BusyBars::chunkStart(const QProgressBar& bar, int width) {
    if (std::find(m_bars.begin(), m_bars.end(), &bar) == m_bars.end())
        m_bars.emplace_back(const_cast<QProgressBar*>(&bar));
    if (!m_frames.isActive())
        m_frames.start();
    // The position follows elapsed time, not a count of frames, so late frames do not slow the
    // chunk: after 1000 ms on a bar 200 wide, 480 % 200 puts it at 80. The test on width keeps the
    // modulo from dividing by zero.
    return width > 0 ? int(m_clock.elapsed() * pixelsPerSecond / 1000 % width) : 0;
}

void BusyBars::repaintBusyBars() {
    // A destroyed bar reads as null and is erased here, before the loop calls update() through the
    // pointers.
    std::erase_if(m_bars, [](const QPointer<QProgressBar>& bar) { return !isShownBusy(bar); });
    for (const QPointer<QProgressBar>& bar : m_bars)
        bar->update();
    if (m_bars.empty())
        m_frames.stop();
}
