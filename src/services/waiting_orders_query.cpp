/*
 * Sends one order query at a time: m_busy both marks the query as under way and holds the
 * progress, and either answer clears it before the result is handed over.
 */
#include "services/waiting_orders_query.h"

#include "api/api_service.h"
#include "core/controller_registry.h"

// The controller is taken first, so that it outlives the progress held here.
WaitingOrdersQuery::WaitingOrdersQuery(ControllerRegistry& registry)
    : m_registry(registry), m_app(registry.get<AppController>()) {}

bool WaitingOrdersQuery::query(qint64 clientId, Found found, Failed failed) {
    if (querying())
        return false;
    m_busy.emplace(m_app);
    m_registry.get<ApiService>().getOrdersByClient(
        this, clientId,
        [this, found = std::move(found)](std::vector<Order> orders) {
            // Cleared before the callback, so that found can start another query at once.
            m_busy.reset();
            found(std::move(orders));
        },
        [this, failed = std::move(failed)](const AppError& error) {
            m_busy.reset();
            failed(error);
        });
    return true;
}
