/*
 * Ends a sale without payment: payLater() lets an unpaid invoice stand and resets at once, while a
 * pending invoice goes through _convert() and resets only when the server has converted it.
 * m_submission holds the body and key being sent, m_answer decides whether an answer still counts,
 * and each outcome leaves as a signal.
 */
#include "controllers/delayed_payment_flow.h"

#include "api/api_service.h"
#include "controllers/app_controller.h"
#include "core/controller_registry.h"

DelayedPaymentFlow::DelayedPaymentFlow(ControllerRegistry& registry)
    // Made first, the AppController outlives the busy token held here.
    : m_registry(registry), m_answer(registry.get<AppController>()) {}

void DelayedPaymentFlow::payLater(const DocumentToPay& document) {
    if (converting())
        return;
    if (!document.invoice && !document.pending) {
        Q_EMIT nothingToPay();
        return;
    }
    const qint64 id = document.invoice ? document.invoice->id : document.pending->id;
    if (id == 0) {
        Q_EMIT noInvoiceSelected();
        return;
    }
    if (document.pending) {
        _convert(id);
        return;
    }
    // Copied before the reset, so the signal carries the invoice whatever resetInvoice() does to
    // the object `document` refers to.
    const Invoice invoice = *document.invoice;
    m_registry.get<AppController>().resetInvoice();
    Q_EMIT invoicePutOff(invoice);
}

void DelayedPaymentFlow::_convert(qint64 pendingId) {
    // A conversion in doubt for another pending invoice is not this action.
    if (m_submission.inDoubt() && *m_submission.bodyInDoubt() != pendingId)
        m_submission.restart();
    // The key is read after begin(), so that body and key belong to the same attempt.
    const qint64 sent = m_submission.begin(pendingId);
    const quint64 answer = m_answer.await();
    notifyListeners();
    m_registry.get<ApiService>().invoiceFromInvoicePending(
        this, sent, m_submission.key(),
        [this, answer](const Invoice& invoice) {
            // An answer that take() turns down changes nothing and emits nothing.
            if (!m_answer.take(answer))
                return;
            m_submission.succeeded();
            notifyListeners();
            m_registry.get<AppController>().resetInvoice();
            Q_EMIT invoiceCreated(invoice);
        },
        [this, answer](const AppError& error) {
            if (!m_answer.take(answer))
                return;
            m_submission.failed(error);
            notifyListeners();
            Q_EMIT refused(error);
        });
}

void DelayedPaymentFlow::reset() {
    m_answer.giveUp();
    m_submission.restart();
    notifyListeners();
}
