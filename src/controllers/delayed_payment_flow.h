#pragma once

#include "api/submission.h"
#include "controllers/awaited_answer.h"
#include "core/app_error.h"
#include "core/observable.h"
#include "models/document_to_pay.h"
#include "models/invoice.h"

#include <QString>

class ControllerRegistry;

// "Règlement ultérieur" from the payment choice: an unpaid invoice simply stays unpaid; a
// pending invoice is turned into an invoice by the server. Either way the sale ends with a new
// invoice. The choice dialog draws whether a conversion is on its way and shows the outcome.
//
// A conversion whose answer was lost is asked again under the same key (Submission), so that a
// server that acted answers with the invoice it made instead of refusing or acting twice.
class DelayedPaymentFlow final : public Observable {
    Q_OBJECT
public:
    static inline const QString noInvoiceSelectedText = QStringLiteral("Aucune facture s\u00e9lectionn\u00e9e");

    explicit DelayedPaymentFlow(ControllerRegistry& registry);

    // A conversion is on its way: nothing else may be chosen, and the choice stays open.
    bool converting() const { return m_answer.waiting(); }

    // Puts `document` off. Does nothing while a conversion is on its way.
    void payLater(const DocumentToPay& document);
    // A new invoice: whatever happened to a conversion is the cashier's to check.
    void reset();

Q_SIGNALS:
    // Neither an invoice nor a pending invoice was given.
    void nothingToPay();
    // The document has no identifier (noInvoiceSelectedText).
    void noInvoiceSelected();
    // The server refused the conversion, or did not answer.
    void refused(const AppError& error);
    // The unpaid invoice stays unpaid; a new invoice has started.
    void invoicePutOff(const Invoice& invoice);
    // The pending invoice became `invoice`; a new invoice has started.
    void invoiceCreated(const Invoice& invoice);

private:
    void _convert(qint64 pendingId);

    ControllerRegistry& m_registry;
    AwaitedAnswer m_answer;
    // The body is the pending invoice's identifier.
    Submission<qint64> m_submission;
};
