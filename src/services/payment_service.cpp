/*
 * Turns the payment types fetched from the server, and the amounts typed for them, into one
 * payment request. Loading hands the same list of types to two controllers; submitting reads the
 * types in use back from PaymentController, has _paymentFor check them and build the body, then
 * sends it. The in-flight flag kept in PaymentController covers the time between sending and the
 * answer, and is lowered on success and on failure alike.
 */
#include "services/payment_service.h"

#include "controllers/client_controller.h"
#include "controllers/payment_focus_controller.h"
#include "core/controller_registry.h"

#include <QPointer>

void PaymentService::loadPaymentTypes(QObject* context, ApiDone<std::vector<PaymentTypePtr>> onDone,
                                      ApiFailure onFailed) const {
    // The answer's callback holds the registry and not this service, so it does not need the
    // service to be still there when it runs.
    ControllerRegistry* registry = &m_registry;
    m_registry.get<ApiService>().getPaymentTypes(
        context,
        [registry, onDone = std::move(onDone)](std::vector<PaymentType> received) {
            std::vector<PaymentTypePtr> types;
            for (PaymentType& type : received)
                types.push_back(std::make_shared<const PaymentType>(std::move(type)));
            // Both controllers share the same type objects and have them before onDone runs, so
            // whatever it starts finds them in place.
            registry->get<PaymentController>().setPaymentTypes(types);
            registry->get<PaymentFocusController>().setPaymentTypes(types);
            onDone(types);
        },
        std::move(onFailed));
}

PaymentDTO PaymentService::_paymentFor(const DocumentToPay& document) const {
    const PaymentController& payments = m_registry.get<PaymentController>();
    // The order of the checks decides the message shown: with neither a type nor a client chosen,
    // the missing type is reported.
    if (payments.usedPaymentTypes().empty())
        throw AppError(noPaymentTypeText);
    if (!payments.amountsValid())
        throw AppError(invalidAmountText);
    const std::optional<Client>& client = m_registry.get<ClientController>().client();
    if (!client)
        throw AppError(noClientText);
    if (!document.invoice && !document.pending)
        throw AppError(noDocumentText);

    PaymentDTO payment;
    payment.clientId = client->id;
    // One of the two ids may be absent, never both after the check above; each line of the payment
    // carries the same pair.
    const std::optional<qint64> invoiceId = document.invoice ? std::optional(document.invoice->id) : std::nullopt;
    const std::optional<qint64> pendingId = document.pending ? std::optional(document.pending->id) : std::nullopt;
    for (const PaymentTypePtr& type : payments.usedPaymentTypes()) {
        const TextBuffer* amount = payments.amountBuffer(type.get());
        if (!amount)
            break;
        payment.addLine(type->id, amount->text(), invoiceId, pendingId);
    }
    if (payment.paymentLines.empty())
        throw AppError(noPaymentTypeText);
    return payment;
}

void PaymentService::submitImmediatePayment(QObject* context, const DocumentToPay& document, ApiDone<Payment> onDone,
                                            ApiFailure onFailed) const {
    PaymentController& payments = m_registry.get<PaymentController>();
    if (payments.paymentInFlight())
        return;
    PaymentDTO payment;
    // A failed check reaches onFailed before this call returns and with the flag still down, so a
    // corrected entry can be submitted at once.
    try {
        payment = _paymentFor(document);
    } catch (const AppError& error) {
        onFailed(error);
        return;
    }
    // The guard lives with the controller, not with the screen: it is lifted by the answer even
    // when the screen that asked has gone meanwhile.
    const QPointer<QObject> asker = context;
    const auto answered = [&payments] { payments.setPaymentInFlight(false); };
    payments.setPaymentInFlight(true);
    m_registry.get<ApiService>().newPayment(
        &payments, payment, payments.paymentKey,
        [answered, asker, onDone](Payment confirmed) {
            // Lowered before the callback, so that onDone may itself start another payment without
            // being ignored.
            answered();
            if (asker)
                onDone(std::move(confirmed));
        },
        [answered, asker, onFailed](const AppError& error) {
            answered();
            if (asker)
                onFailed(error);
        });
}
