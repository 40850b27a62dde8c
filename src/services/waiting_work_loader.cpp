/*
 * Gets a pending invoice from the server, by its own id or made from an order, and puts it into
 * the invoice entry. Both requests end in the callback of _loadAnswer, which reports an AppError
 * thrown by the loading through failed.
 */
#include "services/waiting_work_loader.h"

#include "api/api_service.h"
#include "core/controller_registry.h"
#include "services/invoice_entry_loader.h"

WaitingWorkLoader::WaitingWorkLoader(ControllerRegistry& registry)
    : m_registry(registry), m_api(registry.get<ApiService>()) {}

void WaitingWorkLoader::loadFromOrder(QObject* context, qint64 orderId, Loaded loaded, Failed failed) {
    m_api.invoicePendingFromOrder(context, orderId, _fromOrderKey(orderId),
                                  _loadAnswer(std::move(loaded), failed), failed);
}

void WaitingWorkLoader::loadOrder(QObject* context, const Order& order, Loaded loaded, Failed failed) {
    if (order.invoicePendingId)
        loadAfresh(context, *order.invoicePendingId, std::move(loaded), std::move(failed));
    else
        loadFromOrder(context, order.id, std::move(loaded), std::move(failed));
}

void WaitingWorkLoader::loadAfresh(QObject* context, qint64 pendingId, Loaded loaded, Failed failed) {
    m_api.invoicePendingById(context, pendingId, _loadAnswer(std::move(loaded), failed), failed);
}

void WaitingWorkLoader::load(const InvoicePending& pending) {
    InvoiceEntryLoader::loadPendingInvoice(m_registry, pending);
}

const SubmissionKey& WaitingWorkLoader::_fromOrderKey(qint64 orderId) {
    // Only the last order is remembered: asking 7, 7, 8 and 7 renews the key at the first 7, at 8
    // and at the last 7.
    if (orderId != m_keyOrderId) {
        m_fromOrderKey.renew();
        m_keyOrderId = orderId;
    }
    return m_fromOrderKey;
}

std::function<void(InvoicePending)> WaitingWorkLoader::_loadAnswer(Loaded loaded, Failed failed) {
    return [this, loaded = std::move(loaded), failed = std::move(failed)](const InvoicePending& pending) {
        try {
            load(pending);
        } catch (const AppError& error) {
            failed(error);
            return;
        }
        // Outside the try, so an AppError thrown by loaded itself is not also reported through
        // failed.
        loaded();
    };
}
