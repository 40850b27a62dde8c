/*
 * Finds a client by typed text and makes it the client of a new invoice. A search goes through the
 * pause of `m_latest`, then the list of matches, and a single match goes on to a second request
 * for its full record. The picker's choice enters by `choosePicked` instead, and both ways meet in
 * `choose`. Each answer of a search is checked for being current before it acts or finishes, so an
 * outdated one leaves the newer search running.
 */
#include "services/client_lookup.h"

#include "api/api_service.h"
#include "controllers/client_controller.h"
#include "core/app_error.h"
#include "core/controller_registry.h"

// The AppController is taken first, so that it is created before this one and goes after it:
// the busy token must not outlive it.
ClientLookup::ClientLookup(ControllerRegistry& registry)
    : m_registry(registry), m_latest(defaultDelay, registry.get<AppController>(), this) {}

void ClientLookup::search(const QString& query, ClientField origin) {
    m_latest.start([this, query, origin](const LatestSearch::StillCurrent& stillCurrent) {
        _send(query, origin, stillCurrent);
    });
}

void ClientLookup::_send(const QString& query, ClientField origin,
                         const LatestSearch::StillCurrent& stillCurrent) {
    m_registry.get<ApiService>().getClients(
        this, query,
        [this, origin, stillCurrent](std::vector<Client> clients) {
            if (stillCurrent())
                _onMatches(clients, origin, stillCurrent);
        },
        _failedIfCurrent(stillCurrent));
}

void ClientLookup::_onMatches(const std::vector<Client>& clients, ClientField origin,
                              const LatestSearch::StillCurrent& stillCurrent) {
    // Handed on without finishing: the search stays in progress until the full record arrives.
    if (clients.size() == 1) {
        _fetchSingleMatch(clients.front().id, stillCurrent);
        return;
    }
    m_latest.finish();
    if (clients.empty()) {
        Q_EMIT noMatch();
        m_registry.get<FocusController>().resetClientInputFocus(origin);
    } else {
        Q_EMIT severalFound(clients);
    }
}

void ClientLookup::_fetchSingleMatch(qint64 clientId, const LatestSearch::StillCurrent& stillCurrent) {
    m_registry.get<ApiService>().getClient(
        this, clientId,
        [this, stillCurrent](std::optional<Client> client) {
            // Checked a second time because a new search may have started since the list arrived;
            // choosing now would drop the invoice for an outdated match.
            if (!stillCurrent())
                return;
            m_latest.finish();
            if (client)
                choose(*client);
            else
                Q_EMIT notFound();
        },
        _failedIfCurrent(stillCurrent));
}

ClientLookup::Failed ClientLookup::_failedIfCurrent(const LatestSearch::StillCurrent& stillCurrent) {
    return m_latest.endingOnFailure(stillCurrent, [this](const AppError& error) { Q_EMIT failed(error); });
}

// Does not go through `m_latest`, so a search started meanwhile does not cancel the pick; only the
// end of `context` does. The client is chosen before `answered(true)`, so the caller finds the new
// invoice already in place.
void ClientLookup::choosePicked(QObject* context, qint64 clientId, Answered answered, Failed failed) {
    m_registry.get<ApiService>().getClient(
        context, clientId,
        [this, answered = std::move(answered)](std::optional<Client> client) {
            if (client)
                choose(*client);
            answered(client.has_value());
        },
        std::move(failed));
}

// The order matters: the old invoice is cleared before the new client is selected, and the first
// cell is asked for last, since selecting the client is what brings its line. Without a first
// line, the focus stays where it is.
void ClientLookup::choose(const Client& client) {
    m_registry.get<AppController>().resetInvoice();
    m_registry.get<ClientController>().selectClient(client);
    auto& focus = m_registry.get<FocusController>();
    focus.setClientChosen(true);
    if (FocusHandle* firstCell = focus.firstLine())
        firstCell->requestFocus();
}
