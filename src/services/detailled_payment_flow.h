#pragma once

#include "controllers/app_controller.h"
#include "core/app_error.h"
#include "models/invoice_pending.h"
#include "models/payment_type.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class ControllerRegistry;

// The server's side of a detailed payment: what the screen shows when it opens, the payment
// types offered for each turn, and the submission of the whole payment. The state of the payment
// itself is DetailledPaymentController's; the screen and its dialogs draw both, forward the
// cashier's keys here, and never call the server.
//
// The progress bar shows while a request of the flow waits (AppController::Busy), and goes off on
// every way it ends. One submission at a time: while one waits, validating again sends nothing,
// and the screen is not left (leaving() is refused), so its answer is always shown.
class DetailledPaymentFlow final : public QObject {
    Q_OBJECT
public:
    static inline const QString noPaymentTypeLeftText = QStringLiteral("Aucun moyen de paiement disponible");
    static inline const QString paidText = QStringLiteral("Paiement détaillé effectué !");
    static inline const QString overspreadText =
        QStringLiteral("Les versements dépassent de %1 € le montant de ce moyen de paiement");

    explicit DetailledPaymentFlow(ControllerRegistry& registry);
    ~DetailledPaymentFlow() override;

    // The screen opens, for the pending invoice the payment was chosen for if any: the client's
    // unpaid invoices, the payment types and the pending invoice to show are asked for. Their
    // answers are dropped once `screen` is gone.
    void open(QObject* screen, std::optional<InvoicePending> handedOver);
    // Asks for the payment types not used yet in this payment: paymentTypesOffered, or the
    // notice that none is left, or failed.
    void offerPaymentTypes(QObject* screen);
    // F12: validates the current turn (DetailledPaymentController::validateTurn) and goes on
    // with what it leads to: the picker for the next or a missing payment type, the "Impossible
    // de valider." dialog, a refusal, or the submission of the whole payment.
    void validate(QObject* screen);

    bool submitting() const { return m_submitting != nullptr; }
    // Whether the screen may be left now (not while a submission waits).
    bool canLeave() const { return !submitting(); }

Q_SIGNALS:
    void paymentTypesOffered(const std::vector<PaymentType>& types);
    void leftToDispatch();
    // Transient messages: a request that failed, a refusal of what was typed, a notice (orange).
    void failed(const AppError& error);
    void refused(const QString& message);
    void noticeRaised(const QString& message);
    // The payment is recorded and a new invoice started: the screen closes.
    void paid();

private:
    void _submit();

    ControllerRegistry& m_registry;
    std::unique_ptr<AppController::Busy> m_submitting;
};
