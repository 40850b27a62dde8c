/*
 * Delays a search and lets only the newest one count, by numbering each start. The closure handed
 * to a request compares the number it was sent with against m_generation.
 */
#include "services/latest_search.h"

#include <QPointer>
#include <utility>

LatestSearch::LatestSearch(std::chrono::milliseconds delay, AppController& app, QObject* parent)
    : QObject(parent), m_app(app) {
    m_delay.setSingleShot(true);
    m_delay.setInterval(delay);
    connect(&m_delay, &QTimer::timeout, this, &LatestSearch::_sendLatest);
}

void LatestSearch::start(Send send) {
    ++m_generation;
    m_pending = std::move(send);
    if (!m_busy)
        m_busy.emplace(m_app);
    // Restarts a running timer, so the pause counts from the latest call.
    m_delay.start();
}

void LatestSearch::_sendLatest() {
    const Send send = std::exchange(m_pending, nullptr);
    if (!send)
        return;
    send([self = QPointer<LatestSearch>(this), generation = m_generation] {
        return self && self->m_generation == generation;
    });
}

LatestSearch::Failed LatestSearch::endingOnFailure(StillCurrent stillCurrent, Failed tell) {
    // The closure made in _sendLatest returns false once this object is gone, so testing it first
    // keeps the captured pointer from being used.
    return [this, stillCurrent = std::move(stillCurrent), tell = std::move(tell)](const AppError& error) {
        if (!stillCurrent())
            return;
        finish();
        tell(error);
    };
}
