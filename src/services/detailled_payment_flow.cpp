/*
 * Runs the server requests of a detailed payment and reports how they end through signals. open()
 * fills DetailledPaymentController with what the screen shows; validate() has that controller
 * judge the current turn, then emits a signal, offers payment types or calls _submit(). The
 * reading requests are tied to the screen, the submission to the flow itself. m_submitting is held
 * while a submission waits, and both the guard in validate() and canLeave() depend on it.
 */
#include "services/detailled_payment_flow.h"

#include "api/api_service.h"
#include "controllers/client_controller.h"
#include "controllers/detailled_payment_controller.h"
#include "core/controller_registry.h"
#include "models/invoice.h"
#include "models/payment.h"

#include <algorithm>

namespace {

// Gives 0 when no client is selected; the callers pass it on as it is.
qint64 selectedClientId(ControllerRegistry& registry) {
    const auto& client = registry.get<ClientController>().client();
    return client ? client->id : 0;
}

} // namespace

DetailledPaymentFlow::DetailledPaymentFlow(ControllerRegistry& registry) : m_registry(registry) {}

DetailledPaymentFlow::~DetailledPaymentFlow() = default;

void DetailledPaymentFlow::open(QObject* screen, std::optional<InvoicePending> handedOver) {
    auto& payment = m_registry.get<DetailledPaymentController>();
    const qint64 pendingId = m_registry.get<ClientController>().invoicePendingId();
    // A record handed over is shown at once. With none handed over and no pending id, the
    // controller's record is cleared, so that one from an earlier payment does not stay. With only
    // an id, it is left until the request below replaces it.
    if (handedOver)
        payment.setInvoicePending(std::move(handedOver));
    else if (pendingId == 0)
        payment.setInvoicePending(std::nullopt);
    auto& api = m_registry.get<ApiService>();
    auto& app = m_registry.get<AppController>();
    // Shared by the callbacks of all the requests below: it is released when the last of them is
    // destroyed, whether or not it was called. The answers may come in any order, and one failure
    // does not stop the others.
    const auto busy = std::make_shared<AppController::Busy>(app);
    api.getUnPaidInvoicesByClient(
        screen, selectedClientId(m_registry),
        [&payment, busy](std::vector<Invoice> invoices) { payment.setUnpaidInvoices(std::move(invoices)); },
        [this, busy](const AppError& error) { Q_EMIT failed(error); });
    api.getPaymentTypes(
        screen, [&payment, busy](std::vector<PaymentType> types) { payment.setPaymentTypes(types); },
        [this, busy](const AppError& error) { Q_EMIT failed(error); });
    // The record the screen shows is the one settled, whatever was handed over.
    if (pendingId != 0)
        api.invoicePendingById(
            screen, pendingId, [&payment, busy](InvoicePending shown) { payment.setInvoicePending(std::move(shown)); },
            [this, busy](const AppError& error) { Q_EMIT failed(error); });
}

void DetailledPaymentFlow::offerPaymentTypes(QObject* screen) {
    const auto busy = std::make_shared<AppController::Busy>(m_registry.get<AppController>());
    m_registry.get<ApiService>().getPaymentTypes(
        screen,
        [this, busy](std::vector<PaymentType> types) {
            // Read when the answer arrives, so a type used in the meantime is left out too.
            const auto& used = m_registry.get<DetailledPaymentController>().usedPaymentTypes();
            // Types are matched by id: if the server gives 1, 2 and 3 and the payment has used 2,
            // then 1 and 3 are offered.
            std::erase_if(types, [&used](const PaymentType& type) {
                return std::any_of(used.begin(), used.end(),
                                   [&type](const PaymentType& taken) { return taken.id == type.id; });
            });
            if (types.empty())
                Q_EMIT noticeRaised(noPaymentTypeLeftText);
            else
                Q_EMIT paymentTypesOffered(types);
        },
        [this, busy](const AppError& error) { Q_EMIT failed(error); });
}

void DetailledPaymentFlow::validate(QObject* screen) {
    // Returns before validateTurn(), so the payment's state does not change either while its
    // submission waits.
    if (submitting())
        return;
    using Outcome = DetailledPaymentController::TurnOutcome;
    auto& payment = m_registry.get<DetailledPaymentController>();
    Outcome outcome = Outcome::NotStarted;
    try {
        outcome = payment.validateTurn(selectedClientId(m_registry));
    } catch (const AppError& error) {
        Q_EMIT failed(error);
        return;
    }
    switch (outcome) {
    case Outcome::NotStarted:
        return;
    case Outcome::Unreadable:
        Q_EMIT refused(DetailledPaymentController::invalidValueMessage);
        return;
    case Outcome::Overspread:
        // The amount left is negative when too much was entered, so the sign is turned: -5 left is
        // announced as 5 too much.
        Q_EMIT refused(overspreadText.arg((-payment.leftToDispatch()).twoDecimals()));
        return;
    case Outcome::LeftToDispatch:
        Q_EMIT leftToDispatch();
        return;
    case Outcome::ChoosePaymentType:
    case Outcome::NextPaymentType:
        offerPaymentTypes(screen);
        return;
    case Outcome::PaymentReady:
        _submit();
        return;
    }
}

void DetailledPaymentFlow::_submit() {
    auto& payment = m_registry.get<DetailledPaymentController>();
    Submission<PaymentDTO>& submission = payment.submission();
    // Asked before begin(), so the answer concerns the earlier attempt and not the one about to
    // start.
    if (submission.inDoubt())
        Q_EMIT noticeRaised(Submission<PaymentDTO>::resendingText);
    // The body sent is the one begin() returns, not the DTO just built, and the key is read after
    // begin(); keep this order so that both belong to the same attempt.
    const PaymentDTO& body = submission.begin(payment.paymentDTO());
    m_submitting = std::make_unique<AppController::Busy>(m_registry.get<AppController>());
    // Tied to the flow, not to the screen: the screen waits for the answer (canLeave()).
    m_registry.get<ApiService>().newPayment(
        this, body, submission.key(),
        [this, &submission](const Payment&) {
            // Released before the signals, so a slot that closes the screen on paid() finds
            // canLeave() true.
            m_submitting.reset();
            submission.succeeded();
            // Done before paid(), whose receivers can count on the new invoice being started.
            m_registry.get<AppController>().resetInvoice();
            Q_EMIT paid();
        },
        [this, &submission](const AppError& error) {
            // The invoice is not reset here: the payment stays in its controller, and the cashier
            // can validate again.
            m_submitting.reset();
            submission.failed(error);
            Q_EMIT failed(error);
        });
}
