#pragma once

#include "controllers/app_controller.h"
#include "core/app_error.h"

#include <QObject>

#include <functional>
#include <memory>

class ControllerRegistry;
class DeferredBusyRelease;

// A picker's chosen entry fetched again from the server. One fetch at a time: a choice made
// while one is on its way sends nothing. The progress bar shows from the choice to the answer
// (AppController::Busy), and goes off however the fetch ends: answered, failed, given up
// because the picker closed (its answer is dropped), or the picker destroyed with its window.
class ChosenEntryFetch final : public QObject {
    Q_OBJECT
public:
    // `answered(true)` once the entry came back and was handed over, `answered(false)` when the
    // server knows it no more; or `failed`.
    using Answered = std::function<void(bool found)>;
    using Failed = std::function<void(const AppError&)>;
    // Sends the requests of one fetch, tied to `context`, and reports through the two callbacks.
    using Fetch = std::function<void(QObject* context, Answered answered, Failed failed)>;

    explicit ChosenEntryFetch(ControllerRegistry& registry, QObject* parent = nullptr);
    ~ChosenEntryFetch() override;

    bool fetching() const { return m_busy != nullptr; }

    // Runs `fetch`; its outcome goes to `answered` or `failed`, after the progress bar went off.
    // False, and nothing sent, while an earlier fetch is on its way.
    bool start(const Fetch& fetch, Answered answered, Failed failed);
    // The picker closed: the answer on its way is dropped.
    void giveUp();

private:
    // True, and the fetch ends, when `fetch` is the one on its way.
    bool _end(quint64 fetch);

    DeferredBusyRelease& m_release;
    AppController& m_app;
    std::unique_ptr<AppController::Busy> m_busy;
    // Numbers the fetches, so that the answer of one given up is told from the current one's.
    quint64 m_current = 0;
};
