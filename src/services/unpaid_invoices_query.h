#pragma once

#include "core/app_error.h"
#include "core/observable.h"
#include "models/invoice.h"

#include <QObject>

#include <memory>
#include <vector>

class ApiService;
class ClientController;
class ControllerRegistry;

// The chosen client's unpaid invoices, for the card of the side column. Asked for again each time
// a client is chosen or a new invoice starts, and each time a card is built (refresh()). Only
// the latest query answers: a query still on its way when the next one starts (or when no
// client is left) is dropped, so an earlier client's invoices can never replace a later one's.
//
// The card draws the state held here with its own progress indicator: the query does not switch
// the main window's progress bar on.
class UnpaidInvoicesQuery final : public Observable {
    Q_OBJECT
public:
    enum class State {
        NoClient, // nothing to show
        Waiting,  // the answer is awaited
        Answered, // invoices() holds the answer, maybe none
        Failed,   // the query failed: failed() told the error
    };

    explicit UnpaidInvoicesQuery(ControllerRegistry& registry);
    ~UnpaidInvoicesQuery() override;

    State state() const { return m_state; }
    // The invoices of the latest answer, in the server's order; empty unless Answered.
    const std::vector<Invoice>& invoices() const { return m_invoices; }

    // Asks the server afresh for the chosen client's unpaid invoices (none chosen: NoClient).
    // Notifies.
    void refresh();

Q_SIGNALS:
    // The latest query failed with this error (once per failed query).
    void failed(const AppError& error);

private:
    void _setState(State state, std::vector<Invoice> invoices = {});

    const ClientController& m_clients;
    const ApiService& m_api;
    State m_state = State::NoClient;
    std::vector<Invoice> m_invoices;
    // The context of the query on its way; replacing it drops that query's answer.
    std::unique_ptr<QObject> m_current;
};
