#pragma once

#include "models/invoice.h"
#include "models/invoice_pending.h"
#include "models/order.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class ControllerRegistry;
class QWidget;

// The invoice dialogs opened from the invoice entry: the pickers that load a client's waiting
// work into it and F4 (the action bar's "Commandes en attente (F4)") that opens the orders
// picker for the chosen client; the comment (F6); the client's unpaid invoices with their PDF
// viewer, e-mail and payment. The requests are the flows' of the widget-free side
// (WaitingOrdersQuery, WaitingWorkLoader, InvoicePdfDownload, InvoiceMailing); this opens the
// dialogs over the screens handed in and shows the outcomes.
class InvoiceDialogsService final : public QObject {
    Q_OBJECT
public:
    static inline const QString noWaitingOrderText = QStringLiteral("Aucune commande en attente");
    static inline const QString sentPrefix = QStringLiteral("Mail envoyé à ");

    explicit InvoiceDialogsService(ControllerRegistry& registry);

    // F4: without a chosen client, says so; otherwise asks for the client's waiting orders and
    // opens their picker over `host`, or says "Aucune commande en attente" when there is none.
    // A failed query shows its error. F4 pressed again while the query is on its way does
    // nothing.
    void showWaitingInvoiceDialog(QWidget* host);

    // The picker of these orders over `host`: the chosen order becomes a pending invoice on the
    // server (always asked, whether the order already has one or not), loaded into the invoice
    // entry; then `onLoaded` runs.
    void showOrdersDialog(QWidget* host, std::vector<Order> orders, std::function<void()> onLoaded = {});
    // The picker of these pending invoices over `host`: the chosen one is fetched afresh, with
    // its lines, and loaded into the invoice entry; then `onLoaded` runs.
    void showInvoicesPendingDialog(QWidget* host, std::vector<InvoicePending> pendings,
                                   std::function<void()> onLoaded = {});

    // F6: the comment of the invoice being entered, over the main window.
    void showInvoiceCommentDialog();

    // The list of these unpaid invoices over the main window, then what its choice asks for:
    // the e-mail dialog, the PDF viewer (the list comes back, as it was, after the viewer's
    // back arrow) or the payment choice.
    void showUnpaidInvoicesDialog(QWidget* context, std::vector<Invoice> invoices);

    // Downloads the invoice's PDF (progress bar on meanwhile) and opens the viewer over
    // `context`; `onBack` runs when the viewer is closed with its back arrow. A failed download
    // shows its error.
    void showInvoicePdf(QWidget* context, const Invoice& invoice, std::function<void()> onBack = {});

    // The e-mail dialog for the invoice over `context`, addressed to the chosen client's e-mail.
    // Once the mail server took the message: "Mail envoyé à " + the client's name.
    void showEmailDialog(QWidget* context, const Invoice& invoice);

    // The payment choice for the invoice over `context`.
    void showPaymentInvoiceDialog(QWidget* context, const Invoice& invoice);

private:
    // The main window, where the list opens; `context` until the main window exists.
    QWidget* _mainWindowOr(QWidget* context) const;

    ControllerRegistry& m_registry;
};
