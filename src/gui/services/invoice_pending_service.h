#pragma once

#include "api/api_service.h"
#include "models/invoice_pending.h"
#include "models/order_dto.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class ControllerRegistry;

// Saves the invoice being entered as a pending invoice on the server (F9), and continues with
// the payment choice when asked (F12). One per registry, so that every way of saving shares
// the guard below.
//
// - A new invoice is created, one already saved is updated: the id a creation returns is kept
//   in ClientController.invoicePendingId, so saving the same entry again updates the pending
//   invoice instead of creating a second one. A new invoice forgets it (ClientController::reset).
// - While a save waits for the server, further saves are ignored: a second F9 or F12 sends no
//   second request.
// - Saving the same entry again after a save whose answer was lost is the same action for the
//   server (same SubmissionKey), so it cannot create a second pending invoice; a new entry is a
//   new action.
class InvoicePendingService : public QObject {
    Q_OBJECT
public:
    // Opens the payment choice for the pending invoice just saved.
    using PaymentChoice = std::function<void(QWidget* context, const InvoicePending& pending)>;

    // e followed by a combining acute accent (U+0301) in "sélectionner" and in the first é of
    // "créée"; the other accented letters are single characters.
    static inline const QString noClientErrorText = QStringLiteral("Veuillez se\u0301lectionner un client");
    static inline const QString noArticleErrorText = QStringLiteral("Veuillez se\u0301lectionner au moins un article");
    static inline const QString createdText = QStringLiteral("Facture en attente cre\u0301\u00e9e");
    static inline const QString updatedText = QStringLiteral("Facture mise \u00e0 jour");

    explicit InvoicePendingService(ControllerRegistry& registry);

    void setPaymentChoice(PaymentChoice paymentChoice) { m_paymentChoice = std::move(paymentChoice); }
    bool isSaving() const { return m_saving; }

    // Saves, then opens the payment choice when `showPayment` is true. Every failure is shown
    // as an error message over `context`; the invoice entry itself never changes.
    void updateInvoicePendingAndShowPayment(QWidget* context, bool showPayment = false);

    // The body of the save: one item per line that has an article (deleted lines and delete
    // lines included), the pending invoice's id when the entry was saved before, the comment
    // and the due date. Throws AppError on a quantity or unit price that is not a number, and
    // when no line has an article.
    static OrderDTO orderFromInvoiceEntry(ControllerRegistry& registry, qint64 clientId);

private:
    using Saved = std::function<void(const InvoicePending&)>;
    using Failed = std::function<void(const AppError&)>;

    void _createOrUpdateInvoicePending(QWidget* context, Saved onSaved, Failed onFailed);
    void _createInvoicePending(QWidget* context, const OrderDTO& dto, Saved onSaved, Failed onFailed);
    void _updateInvoicePending(QWidget* context, const OrderDTO& dto, qint64 id, Saved onSaved, Failed onFailed);
    // Sends one save request; on its answer: progress bar off, guard lifted, then the success
    // message and onSaved, or onFailed with the wrapped error.
    using Request = std::function<void(ApiService&, QObject* requestContext, ApiDone<InvoicePending>, ApiFailure)>;
    void _send(QWidget* context, const QString& successText, const Request& request, Saved onSaved, Failed onFailed);

    ControllerRegistry& m_registry;
    PaymentChoice m_paymentChoice;
    bool m_saving = false;
    // Counts the invoice entries: goes up each time a client is chosen or a new invoice starts.
    quint64 m_entryGeneration = 0;
    SubmissionKey m_saveKey;
};
