/*
 * Takes one document through its payment: open() asks for the payment types, their arrival fills
 * the amount buffers and focus handles, submit() turns the amounts into a body, and the answer
 * ends in a confirmation or a return to typing. Both requests take a number from m_answer, and
 * their callbacks change nothing unless that number can still be taken. The typed amounts stay in
 * PaymentController, while m_submission holds what a lost answer leaves in doubt. The stage is set
 * last, once the data it stands for is in place, because setting it notifies the listeners.
 */
#include "controllers/immediate_payment_flow.h"

#include "api/api_service.h"
#include "controllers/client_controller.h"
#include "controllers/payment_focus_controller.h"
#include "core/controller_registry.h"
#include "core/typed_amount.h"

namespace {

// Compares ids, not contents, so a document fetched again with other amounts still matches. An
// absent record gives nullopt: invoice 7 without a pending one equals another invoice 7 without
// one, but differs from invoice 7 with pending 3.
bool sameDocument(const DocumentToPay& one, const DocumentToPay& other) {
    const auto idOf = [](const auto& record) { return record ? std::optional(record->id) : std::nullopt; };
    return idOf(one.invoice) == idOf(other.invoice) && idOf(one.pending) == idOf(other.pending);
}

} // namespace

ImmediatePaymentFlow::ImmediatePaymentFlow(ControllerRegistry& registry)
    : m_registry(registry),
      m_payments(registry.get<PaymentController>()),
      m_focus(registry.get<PaymentFocusController>()),
      // Made first, the AppController outlives the busy token held here.
      m_answer(registry.get<AppController>()) {}

void ImmediatePaymentFlow::open(DocumentToPay document) {
    // A payment in doubt is the same action when its document is paid again; for another
    // document, the failure already told the cashier to check it.
    if (!inDoubt() || !sameDocument(m_document, document))
        m_submission.restart();
    // Replaced only now, since the comparison above needs the document of the previous opening.
    m_document = std::move(document);
    m_confirmation.reset();
    m_paymentTypes.clear();
    m_payments.reset();
    // Both callbacks carry this number, which ties them to this opening: when it can no longer be
    // taken, they leave the stage and the types as they are.
    const quint64 answer = m_answer.await();
    _setStage(Stage::LoadingTypes);
    m_registry.get<ApiService>().getPaymentTypes(
        this,
        [this, answer](std::vector<PaymentType> received) {
            if (m_answer.take(answer))
                _showPaymentTypes(std::move(received));
        },
        [this, answer](const AppError& error) {
            if (!m_answer.take(answer))
                return;
            _setStage(Stage::TypesFailed);
            Q_EMIT paymentTypesFailed(error);
        });
}

void ImmediatePaymentFlow::_showPaymentTypes(std::vector<PaymentType> received) {
    for (PaymentType& type : received)
        m_paymentTypes.push_back(std::make_shared<const PaymentType>(std::move(type)));
    // Both controllers get the same shared records, because they look a type up by its address:
    // separate copies would not be found.
    m_payments.setPaymentTypes(m_paymentTypes);
    m_focus.setPaymentTypes(m_paymentTypes);
    // Done after setPaymentTypes, which creates the buffers these amounts are written into.
    if (inDoubt())
        m_payments.showAmountsOf(*m_submission.bodyInDoubt());
    _setStage(Stage::Entering);
    Q_EMIT paymentTypesShown();
}

void ImmediatePaymentFlow::leave() {
    if (m_stage == Stage::Submitting)
        return;
    m_answer.giveUp();
    _setStage(Stage::Closed);
}

// A null type, as getFocusedPType() returns when no input has the focus, is ignored, and so is an
// amount due that does not parse.
void ImmediatePaymentFlow::giveWhatIsLeft(const PaymentTypePtr& type) {
    const std::optional<Money> amountDue = Money::parse(m_document.amountDue());
    if (type && amountDue && amountsEditable())
        m_payments.giveWhatIsLeft(type, *amountDue);
}

PaymentDTO ImmediatePaymentFlow::_paymentBody() const {
    // A refused amount is the cashier's to correct before anything else: sent without it, the
    // payment would not be what the screen shows.
    if (m_payments.anyAmountRefused())
        throw AppError(TypedAmount::invalidText);
    // Has to be asked separately: amountsValid() is true when no type is in use.
    if (m_payments.usedPaymentTypes().empty())
        throw AppError(noPaymentTypeText);
    if (!m_payments.amountsValid())
        throw AppError(TypedAmount::invalidText);
    const std::optional<Client>& client = m_registry.get<ClientController>().client();
    if (!client)
        throw AppError(noClientText);
    if (!m_document.invoice && !m_document.pending)
        throw AppError(noDocumentText);

    PaymentDTO payment;
    payment.clientId = client->id;
    const std::optional<qint64> invoiceId = m_document.invoice ? std::optional(m_document.invoice->id) : std::nullopt;
    const std::optional<qint64> pendingId = m_document.pending ? std::optional(m_document.pending->id) : std::nullopt;
    // The lines follow the order in which the types came into use, and each carries the same
    // invoice and pending ids.
    for (const PaymentTypePtr& type : m_payments.usedPaymentTypes()) {
        const TextBuffer* amount = m_payments.amountBuffer(type.get());
        if (!amount)
            break;
        payment.addLine(type->id, typedAmountText(amount->text()), invoiceId, pendingId);
    }
    if (payment.paymentLines.empty())
        throw AppError(noPaymentTypeText);
    return payment;
}

void ImmediatePaymentFlow::submit() {
    if (m_stage != Stage::Entering)
        return;
    PaymentDTO typed;
    // The payment in doubt goes out as it was sent, whatever the screen holds.
    if (!inDoubt()) {
        try {
            typed = _paymentBody();
        } catch (const AppError& error) {
            Q_EMIT paymentRefused(error);
            return;
        }
    }
    // In doubt, `typed` is still a default PaymentDTO here, so the request must use the body that
    // begin() returns. `typed` has been moved from and is not to be read below.
    const PaymentDTO& body = m_submission.begin(std::move(typed));
    const quint64 answer = m_answer.await();
    _setStage(Stage::Submitting);
    m_registry.get<ApiService>().newPayment(
        this, body, m_submission.key(),
        [this, answer](Payment payment) {
            if (!m_answer.take(answer))
                return;
            m_submission.succeeded();
            // Stored before the stage changes, so that a listener told of Confirmed finds the
            // confirmation.
            m_confirmation = std::move(payment);
            _setStage(Stage::Confirmed);
        },
        [this, answer](const AppError& error) {
            if (!m_answer.take(answer))
                return;
            // Recorded before the stage returns to Entering: listeners then read
            // amountsEditable(), which depends on whether the payment is in doubt.
            m_submission.failed(error);
            _setStage(Stage::Entering);
            Q_EMIT paymentRefused(error);
        });
}

// Unlike leave(), this works during Submitting too, and it also drops a payment in doubt. The
// amounts in PaymentController are not touched here; open() empties them.
void ImmediatePaymentFlow::reset() {
    m_answer.giveUp();
    m_submission.restart();
    m_document = {};
    m_paymentTypes.clear();
    m_confirmation.reset();
    _setStage(Stage::Closed);
}

void ImmediatePaymentFlow::_setStage(Stage stage) {
    m_stage = stage;
    notifyListeners();
}
