#pragma once

#include "api/submission_key.h"
#include "core/app_error.h"
#include "models/invoice_pending.h"
#include "models/order.h"

#include <QtGlobal>

#include <functional>

class ApiService;
class ControllerRegistry;
class QObject;

// Brings a client's waiting work into the invoice entry, for the orders board and its pickers
// alike: a waiting order is turned into a pending invoice by the server, or a pending invoice is
// fetched afresh with its lines, and what comes back replaces the invoice being entered
// (InvoiceEntryLoader). One per registry, so that the board and the pickers share the key of
// turning an order into a pending invoice.
//
// The requests are tied to `context`: once it is gone nothing runs. Otherwise exactly one of
// `loaded` and `failed` runs. Whoever asks holds the progress bar meanwhile.
class WaitingWorkLoader final {
public:
    using Loaded = std::function<void()>;
    using Failed = std::function<void(const AppError&)>;

    explicit WaitingWorkLoader(ControllerRegistry& registry);
    Q_DISABLE_COPY_MOVE(WaitingWorkLoader)

    // The server makes a pending invoice of the order, whether the order has one already or
    // not (the pickers).
    void loadFromOrder(QObject* context, qint64 orderId, Loaded loaded, Failed failed);
    // The order's pending invoice when it has one, otherwise one made from the order (the
    // board's single order).
    void loadOrder(QObject* context, const Order& order, Loaded loaded, Failed failed);
    // The pending invoice fetched afresh, with its lines.
    void loadAfresh(QObject* context, qint64 pendingId, Loaded loaded, Failed failed);
    // The pending invoice as it was received. Throws AppError, before anything changes, when a
    // line cannot be computed with.
    void load(const InvoicePending& pending);

private:
    // The key of turning this order into a pending invoice: the same while the cashier retries
    // that order after a lost answer, a new one for another order (ApiService renews it once the
    // server has answered).
    const SubmissionKey& _fromOrderKey(qint64 orderId);
    // Loads the answer, or fails with what stopped the loading.
    std::function<void(InvoicePending)> _loadAnswer(Loaded loaded, Failed failed);

    ControllerRegistry& m_registry;
    const ApiService& m_api;
    SubmissionKey m_fromOrderKey;
    qint64 m_keyOrderId = 0;
};
