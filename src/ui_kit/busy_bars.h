#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <vector>

class QProgressBar;

// Moves the chunk of the progress bars that show a wait of unknown length (range 0 to 0): each
// bar drawn busy is repainted on a timer for as long as it is shown busy, and the timer stops
// when none is.
class BusyBars final : public QObject {
public:
    BusyBars();

    // Where the chunk of `bar` starts now, from 0 to `width`; the bar is repainted from now on
    // while it stays shown and busy.
    int chunkStart(const QProgressBar& bar, int width);

private:
    void repaintBusyBars();

    QTimer m_frames;
    QElapsedTimer m_clock;
    std::vector<QPointer<QProgressBar>> m_bars;
};
