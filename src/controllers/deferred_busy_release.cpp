#include "controllers/deferred_busy_release.h"

#include "core/controller_registry.h"

DeferredBusyRelease::DeferredBusyRelease(ControllerRegistry& registry) {
    // Creates the controller first if need be: the registry destroys in reverse order.
    registry.get<AppController>();
}

void DeferredBusyRelease::releaseLater(std::unique_ptr<AppController::Busy> busy) {
    if (!busy)
        return;
    m_held.push_back(std::move(busy));
    QMetaObject::invokeMethod(this, [this] { m_held.clear(); }, Qt::QueuedConnection);
}
