#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>

// A search typed in a field: after a short pause one request is sent. A search started while an
// earlier one is still waiting or on its way replaces it: the earlier one is never sent, or its
// answer no longer counts when it arrives, so it can never overwrite the newer one.
class LatestSearch final : public QObject {
    Q_OBJECT
public:
    // Tells, when an answer arrives, whether its search is still the latest.
    using StillCurrent = std::function<bool()>;
    using Send = std::function<void(StillCurrent stillCurrent)>;

    explicit LatestSearch(std::chrono::milliseconds delay, QObject* parent = nullptr);
    Q_DISABLE_COPY_MOVE(LatestSearch)

    // The pause before the request is sent; tests shorten it.
    void setDelay(std::chrono::milliseconds delay) { m_delay.setInterval(delay); }

    // Starts a search: `send` runs after the pause unless another search starts first.
    void start(Send send);

private:
    void _sendLatest();

    QTimer m_delay;
    Send m_pending;
    quint64 m_generation = 0;
};
