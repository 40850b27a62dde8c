#pragma once

#include "api/api_service.h"
#include "controllers/app_controller.h"
#include "models/board_card.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class ControllerRegistry;

// Opens a card of the orders board into the invoice entry.
//
// An orders card: the client's waiting orders are fetched afresh, then its full record; the
// client is selected; one order is turned into a pending invoice (or its existing pending
// invoice is fetched) and loaded, several open the orders picker. A pending card: its client is
// fetched and selected; one pending invoice is loaded as the board received it, several open
// the pending invoices picker. Whatever loads a single order or pending invoice asks
// "Attention" first when the invoice entry holds articles: the card standing for one before
// anything is asked of the server, and a card whose client has only one order left when its
// orders are fetched, before that order is opened; the pickers ask on a choice. Once something
// is loaded the invoice tab is shown.
//
// The progress bar is on from the opening to its end, whichever way it ends (declined, not
// found, failed, loaded, or a picker opened). While an opening is under way, opening a card
// again does nothing: the server is never asked twice to turn one order into a pending invoice.
class BoardCardOpener : public QObject {
    Q_OBJECT
public:
    // Dialogs open over `host` (the board) and its screen shows the messages.
    BoardCardOpener(ControllerRegistry& registry, QWidget* host, QObject* parent = nullptr);
    ~BoardCardOpener() override;

    void open(const BoardCard& card);
    bool isOpening() const { return m_busy != nullptr; }

private:
    // Asks before the invoice entry is replaced; `proceed` runs when the cashier agrees.
    void _checkOverride(std::function<void()> proceed);
    // `overrideChecked`: the card stood for a single order and "Attention" was already passed.
    void _handleClientEnterKey(qint64 clientId, bool overrideChecked);
    void _handlePendingEnterKey(std::vector<InvoicePending> pendings);
    // Fetches the client's full record and selects it, then `selected` runs; without a record
    // the opening ends with the not-found message.
    void _selectClientThen(qint64 clientId, std::function<void()> selected);
    void _openInvoiceAndNavigateBack(const Order& order);
    // The pending invoice goes into the invoice entry and the invoice tab is shown.
    void _navigateBack(const InvoicePending& pending);
    void _showInvoiceTab();
    void _notFound();
    ApiFailure _failed();
    // The opening is over: progress bar off, the next one may start.
    void _finish();

    ControllerRegistry& m_registry;
    QPointer<QWidget> m_host;
    // Held from the opening to its end, whichever way it ends.
    std::unique_ptr<AppController::Busy> m_busy;
};
