#pragma once

#include "controllers/app_controller.h"

#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>
#include <optional>

class AppError;

// A search typed in a field: after a short pause one request is sent. A search started while an
// earlier one is still waiting or on its way replaces it: the earlier one is never sent, or its
// answer no longer counts when it arrives, so it can never overwrite the newer one.
//
// The progress bar shows (AppController::Busy) from the moment a search is typed until the
// latest one is over (finish()): replacing a search keeps it on without a flicker.
class LatestSearch final : public QObject {
    Q_OBJECT
public:
    // Tells, when an answer arrives, whether its search is still the latest.
    using StillCurrent = std::function<bool()>;
    using Send = std::function<void(StillCurrent stillCurrent)>;
    using Failed = std::function<void(const AppError&)>;

    // `app` must outlive this search.
    LatestSearch(std::chrono::milliseconds delay, AppController& app, QObject* parent = nullptr);
    Q_DISABLE_COPY_MOVE(LatestSearch)

    // The pause before the request is sent; tests shorten it.
    void setDelay(std::chrono::milliseconds delay) { m_delay.setInterval(delay); }

    // Starts a search: `send` runs after the pause unless another search starts first.
    void start(Send send);
    // The latest search is over, whichever way: the progress bar goes off. Called only for an
    // answer that is still current.
    void finish() { m_busy.reset(); }
    // The failure handler of a search's requests: while the search is the latest, a failure
    // ends it and goes to `tell`; a replaced search's failure is dropped.
    Failed endingOnFailure(StillCurrent stillCurrent, Failed tell);

private:
    void _sendLatest();

    AppController& m_app;
    QTimer m_delay;
    Send m_pending;
    quint64 m_generation = 0;
    std::optional<AppController::Busy> m_busy;
};
