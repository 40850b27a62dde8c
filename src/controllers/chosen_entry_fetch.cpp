#include "controllers/chosen_entry_fetch.h"

#include "controllers/deferred_busy_release.h"
#include "core/controller_registry.h"

// The release is taken first, so that it and the controller outlive this object.
ChosenEntryFetch::ChosenEntryFetch(ControllerRegistry& registry, QObject* parent)
    : QObject(parent), m_release(registry.get<DeferredBusyRelease>()), m_app(registry.get<AppController>()) {}

ChosenEntryFetch::~ChosenEntryFetch() {
    // Destroyed with its window: the progress bar goes off once that window is gone.
    m_release.releaseLater(std::move(m_busy));
}

bool ChosenEntryFetch::start(const Fetch& fetch, Answered answered, Failed failed) {
    if (fetching())
        return false;
    m_busy = std::make_unique<AppController::Busy>(m_app);
    const quint64 current = ++m_current;
    fetch(
        this,
        [this, current, answered = std::move(answered)](bool found) {
            if (_end(current))
                answered(found);
        },
        [this, current, failed = std::move(failed)](const AppError& error) {
            if (_end(current))
                failed(error);
        });
    return true;
}

void ChosenEntryFetch::giveUp() {
    ++m_current;
    m_busy.reset();
}

bool ChosenEntryFetch::_end(quint64 fetch) {
    if (fetch != m_current || !m_busy)
        return false;
    m_busy.reset();
    return true;
}
