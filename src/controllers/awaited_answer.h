#pragma once

#include "controllers/app_controller.h"

#include <QtGlobal>

#include <optional>

// The one server answer a flow waits for at a time. While it is awaited the progress bar shows
// (AppController::Busy). A flow that gives up an answer (a new invoice, a dialog left) must not
// act on it when it comes late: each wait is numbered, and only the last one is taken.
class AwaitedAnswer final {
public:
    explicit AwaitedAnswer(AppController& app) : m_app(app) {}

    bool waiting() const { return m_busy.has_value(); }
    // Starts waiting for a new answer; the number names it for take().
    quint64 await() {
        m_busy.emplace(m_app);
        return ++m_awaited;
    }
    // True, and the wait ends, when `answer` is the one awaited; false for an answer given up.
    bool take(quint64 answer) {
        if (answer != m_awaited || !m_busy)
            return false;
        m_busy.reset();
        return true;
    }
    // The answer awaited will be dropped when it comes.
    void giveUp() {
        ++m_awaited;
        m_busy.reset();
    }

private:
    AppController& m_app;
    std::optional<AppController::Busy> m_busy;
    quint64 m_awaited = 0;
};
