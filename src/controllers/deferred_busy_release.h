#pragma once

#include "controllers/app_controller.h"

#include <QObject>

#include <memory>
#include <vector>

class ControllerRegistry;

// Ends, once control is back in the event loop, the busy tokens of flows whose screen is being
// destroyed while they wait: the progress bar must not stay on, but telling the controller's
// watchers now would reach a window that is half destroyed around that screen.
//
// Lives in the registry and is created after AppController, so a token still held when the
// registry goes is dropped while the controller is there.
class DeferredBusyRelease final : public QObject {
    Q_OBJECT
public:
    explicit DeferredBusyRelease(ControllerRegistry& registry);

    void releaseLater(std::unique_ptr<AppController::Busy> busy);

private:
    std::vector<std::unique_ptr<AppController::Busy>> m_held;
};
