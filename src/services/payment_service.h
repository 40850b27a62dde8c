#pragma once

#include "api/api_service.h"
#include "controllers/payment_controller.h"
#include "models/document_to_pay.h"
#include "models/payment.h"
#include "models/payment_dto.h"

#include <QString>

#include <vector>

class ControllerRegistry;
class QObject;

// The immediate payment of one document: the payment types offered, and the payment built from
// the amounts typed for them. Holds no state of its own: what it works on is in
// PaymentController and PaymentFocusController.
class PaymentService {
public:
    static inline const QString noPaymentTypeText = QStringLiteral("Veuillez choisir un mode de paiement !");
    static inline const QString invalidAmountText = QStringLiteral("Veuillez saisir un montant valide !");
    static inline const QString noClientText = QStringLiteral("Veuillez s\u00e9lectionner un client !");
    static inline const QString noDocumentText = QStringLiteral("Veuillez choisir une facture !");

    explicit PaymentService(ControllerRegistry& registry) : m_registry(registry) {}

    // Fetches the payment types; on success each gets an empty amount buffer and a focus handle
    // (replacing the previous ones) before onDone receives them, in the server's order.
    void loadPaymentTypes(QObject* context, ApiDone<std::vector<PaymentTypePtr>> onDone, ApiFailure onFailed) const;

    // Checks what was typed, then sends one payment with a line per type in use, in order of
    // first use, each amount exactly as typed. onFailed gets the first check that fails or the
    // server's error. While a payment waits for its answer another call sends nothing and calls
    // neither callback: one cashier action is never paid twice.
    void submitImmediatePayment(QObject* context, const DocumentToPay& document, ApiDone<Payment> onDone,
                                ApiFailure onFailed) const;

    // The body of the payment; throws AppError with the message of the first check that fails.
    PaymentDTO _paymentFor(const DocumentToPay& document) const;

private:
    ControllerRegistry& m_registry;
};
