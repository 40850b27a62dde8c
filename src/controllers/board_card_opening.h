#pragma once

#include "controllers/app_controller.h"
#include "core/app_error.h"
#include "models/board_card.h"
#include "models/invoice_pending.h"
#include "models/order.h"

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

class ControllerRegistry;
class DeferredBusyRelease;

// Opens a card of the orders board into the invoice entry. The board forwards the card chosen
// and the cashier's answer to "Attention", and shows what this tells it: the question, the
// pickers, the messages.
//
// An orders card: the client's waiting orders are fetched afresh, then its full record; the
// client is selected; one order is turned into a pending invoice (or its existing pending
// invoice is fetched) and loaded, several go to the orders picker. A pending card: its client is
// fetched and selected; one pending invoice is loaded as the board received it, several go to
// the pending invoices picker. Whatever loads a single order or pending invoice asks
// "Attention" first when the invoice entry holds articles: the card standing for one before
// anything is asked of the server, and a card whose client has only one order left when its
// orders are fetched, before that order is opened; the pickers ask on a choice. Once something
// is loaded the invoice tab is shown.
//
// The progress bar is on from the opening to its end, whichever way it ends (declined, not
// found, failed, loaded, a picker to open, or the board gone). While an opening is under way,
// opening a card again does nothing: the server is never asked twice to turn one order into a
// pending invoice.
class BoardCardOpening final : public QObject {
    Q_OBJECT
public:
    explicit BoardCardOpening(ControllerRegistry& registry, QObject* parent = nullptr);
    ~BoardCardOpening() override;

    bool isOpening() const { return m_busy != nullptr; }
    // "Attention" waits for the cashier's answer.
    bool asking() const { return bool(m_onConsent); }

    void open(const BoardCard& card);
    // The cashier's answer to the question overrideAsked() asked for.
    void answerOverride(bool replace);

Q_SIGNALS:
    // The invoice entry holds articles: the board asks whether to replace them, and hands the
    // answer to answerOverride().
    void overrideAsked();
    // Several orders, or pending invoices, to choose from: the opening is over, the board opens
    // their picker.
    void ordersToPick(const std::vector<Order>& orders);
    void pendingInvoicesToPick(const std::vector<InvoicePending>& pendings);
    // The opening ended without loading anything.
    void notFound();
    void failed(const AppError& error);

private:
    // Asks before the invoice entry is replaced; `proceed` runs when the cashier agrees.
    void _askThen(std::function<void()> proceed);
    // `overrideChecked`: the card stood for a single order and "Attention" was already passed.
    void _openOrders(qint64 clientId, bool overrideChecked);
    void _openPendings(std::vector<InvoicePending> pendings);
    // Fetches the client's full record and selects it, then `selected` runs; without a record
    // the opening ends as not found.
    void _selectClientThen(qint64 clientId, std::function<void()> selected);
    // The pending invoice goes into the invoice entry and the invoice tab is shown.
    void _loadThenShowInvoice(const InvoicePending& pending);
    void _showInvoice();
    void _notFound();
    std::function<void(const AppError&)> _failed();
    // The opening is over: progress bar off, the next one may start.
    void _finish();

    ControllerRegistry& m_registry;
    DeferredBusyRelease& m_release;
    AppController& m_app;
    // Held from the opening to its end, whichever way it ends.
    std::unique_ptr<AppController::Busy> m_busy;
    // What follows the cashier's consent, while "Attention" is asked.
    std::function<void()> m_onConsent;
};
