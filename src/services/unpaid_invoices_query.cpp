/*
 * Follows the chosen client and keeps one query's state and invoices for its listeners. Each
 * refresh drops the previous query, then passes through Waiting to Answered or Failed, or stops at
 * NoClient.
 */
#include "services/unpaid_invoices_query.h"

#include "api/api_service.h"
#include "controllers/client_controller.h"
#include "core/controller_registry.h"

UnpaidInvoicesQuery::UnpaidInvoicesQuery(ControllerRegistry& registry)
    : m_clients(registry.get<ClientController>()), m_api(registry.get<ApiService>()) {
    // ClientController tells its watchers when a client is chosen or a new invoice starts.
    connect(&m_clients, &Observable::changed, this, &UnpaidInvoicesQuery::refresh);
}

UnpaidInvoicesQuery::~UnpaidInvoicesQuery() = default;

void UnpaidInvoicesQuery::refresh() {
    // Comes before the client is looked at, so that an earlier query is dropped even when no
    // client is left.
    m_current.reset();
    const std::optional<Client>& client = m_clients.client();
    if (!client) {
        _setState(State::NoClient);
        return;
    }
    m_current = std::make_unique<QObject>();
    _setState(State::Waiting);
    m_api.getUnPaidInvoicesByClient(
        m_current.get(), client->id,
        [this](std::vector<Invoice> invoices) { _setState(State::Answered, std::move(invoices)); },
        [this](const AppError& error) {
            // The state changes before the signal, so a receiver of failed() already reads Failed
            // and an empty list.
            _setState(State::Failed);
            Q_EMIT failed(error);
        });
}

// Left out, the list is empty: any state but Answered thus clears the former client's invoices
// before listeners are told.
void UnpaidInvoicesQuery::_setState(State state, std::vector<Invoice> invoices) {
    m_state = state;
    m_invoices = std::move(invoices);
    notifyListeners();
}
