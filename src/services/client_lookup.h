#pragma once

#include "controllers/focus_controller.h"
#include "models/client.h"
#include "services/latest_search.h"

#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <vector>

class AppError;
class ControllerRegistry;

// The client search of the client panel, from the "Code client" or "Description client" field:
// a short pause, then the server's matches. No match puts the focus back in the field used; one
// match is fetched in full and chosen at once; several are handed over for the cashier to pick
// from, and the one picked is fetched in full and chosen here too. Choosing a client starts a
// new invoice for it.
//
// A search started while an earlier one is still waiting or on its way replaces it: the earlier
// answer is dropped when it arrives, so it can never overwrite the newer one. The progress bar
// shows from the moment the search is typed until it ends, the single match's record included.
// It sends the requests and tells the outcome by its signals; the screen shows them.
class ClientLookup final : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultDelay{300};

    using Answered = std::function<void(bool chosen)>;
    using Failed = std::function<void(const AppError&)>;

    explicit ClientLookup(ControllerRegistry& registry);

    // The pause before the request is sent; tests shorten it.
    void setDelay(std::chrono::milliseconds delay) { m_latest.setDelay(delay); }

    // Searches clients by `query`, typed in the `origin` field.
    void search(const QString& query, ClientField origin);

    // Fetches the full record of the client the cashier picked and chooses it: answered(true)
    // once chosen, answered(false) when the server knows it no more, failed otherwise. Answers
    // are dropped once `context` is gone.
    void choosePicked(QObject* context, qint64 clientId, Answered answered, Failed failed);

    // Makes `client` the client of a new invoice: the previous invoice is dropped, the client
    // is selected (FirstLineRule then gives the invoice its empty line) and the first cell of
    // that line takes the focus.
    void choose(const Client& client);

Q_SIGNALS:
    void noMatch();
    // The single match is no longer known to the server.
    void notFound();
    // Several clients match: the cashier picks one.
    void severalFound(const std::vector<Client>& clients);
    void failed(const AppError& error);

private:
    void _send(const QString& query, ClientField origin, const LatestSearch::StillCurrent& stillCurrent);
    void _onMatches(const std::vector<Client>& clients, ClientField origin,
                    const LatestSearch::StillCurrent& stillCurrent);
    void _fetchSingleMatch(qint64 clientId, const LatestSearch::StillCurrent& stillCurrent);
    Failed _failedIfCurrent(const LatestSearch::StillCurrent& stillCurrent);

    ControllerRegistry& m_registry;
    LatestSearch m_latest;
};
