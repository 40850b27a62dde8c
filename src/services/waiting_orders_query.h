#pragma once

#include "controllers/app_controller.h"
#include "core/app_error.h"
#include "models/order.h"

#include <QObject>

#include <functional>
#include <optional>
#include <vector>

class ControllerRegistry;

// F4 in the invoice entry: the chosen client's waiting orders, asked of the server for their
// picker. One query at a time, so that F4 pressed again while it is on its way opens one picker,
// not two. The progress bar shows while it is on its way (AppController::Busy).
class WaitingOrdersQuery final : public QObject {
    Q_OBJECT
public:
    using Found = std::function<void(std::vector<Order> orders)>;
    using Failed = std::function<void(const AppError&)>;

    explicit WaitingOrdersQuery(ControllerRegistry& registry);

    bool querying() const { return m_busy.has_value(); }

    // Asks for the waiting orders of client `clientId`; then exactly one of `found` (maybe with
    // none) and `failed` runs, once the progress bar is off. False, and nothing sent, while a
    // query is on its way.
    bool query(qint64 clientId, Found found, Failed failed);

private:
    ControllerRegistry& m_registry;
    AppController& m_app;
    std::optional<AppController::Busy> m_busy;
};
