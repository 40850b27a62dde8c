#pragma once

#include "api/submission_key.h"
#include "models/invoice_pending.h"
#include "models/order.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class ControllerRegistry;
class QWidget;

// The pickers that load a client's waiting work into the invoice entry, and F4 (the action
// bar's "Commandes en attente (F4)") that opens the orders picker for the chosen client.
// One per registry, so that F4 pressed again while its query is on its way opens one picker,
// not two.
class InvoiceDialogsService : public QObject {
    Q_OBJECT
public:
    static inline const QString noWaitingOrderText = QStringLiteral("Aucune commande en attente");

    explicit InvoiceDialogsService(ControllerRegistry& registry);

    // F4: without a chosen client, says so; otherwise asks the server for the client's waiting
    // orders and opens their picker over `host`, or says "Aucune commande en attente" when
    // there is none. A failed query shows its error.
    void showWaitingInvoiceDialog(QWidget* host);

    // The picker of these orders over `host`: the chosen order becomes a pending invoice on the
    // server (always asked, whether the order already has one or not), loaded into the invoice
    // entry; then `onLoaded` runs.
    void showOrdersDialog(QWidget* host, std::vector<Order> orders, std::function<void()> onLoaded = {});
    // The picker of these pending invoices over `host`: the chosen one is fetched afresh, with
    // its lines, and loaded into the invoice entry; then `onLoaded` runs.
    void showInvoicesPendingDialog(QWidget* host, std::vector<InvoicePending> pendings,
                                   std::function<void()> onLoaded = {});

    // The key of turning this order into a pending invoice, for the board and the pickers alike:
    // the same while the cashier retries that order after a lost answer, a new one for another
    // order (ApiService renews it once the server has answered).
    const SubmissionKey& fromOrderKey(qint64 orderId);

private:
    ControllerRegistry& m_registry;
    bool m_querying = false;
    SubmissionKey m_fromOrderKey;
    qint64 m_keyOrderId = 0;
};
