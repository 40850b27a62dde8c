/*
 * Keeps the figures of a payment that is spread in turns. Edits of the amounts to spread reach
 * updateValueLeftToDispatch() through textChanged, which works out the balance again and notifies;
 * HeldRecompute puts this off while many buffers change. A turn needs setAmountGiven(),
 * setPaymentType() and then setPaymentTypeAmountGiven() before validateTurn() goes further.
 * validatePayments() then moves the turn's lines into m_paymentDTO and lowers what is owed, after
 * which either the next turn is prepared or the payment is marked ready.
 */
#include "controllers/detailled_payment_controller.h"

#include "core/app_error.h"

#include <algorithm>
#include <unordered_map>

namespace {

const QString zeroAmount = QStringLiteral("0.00");

// An input's amount: an empty input counts 0; absent when the text is not an amount.
std::optional<Money> amountOf(const QString& text) {
    return text.isEmpty() ? std::optional<Money>(Money()) : Money::parseTyped(text);
}

// The strict counterpart of amountOf(), for confirming and validating: an empty text still reads
// 0, but an unreadable one throws instead of being skipped.
Money readAmount(const QString& text) {
    if (const std::optional<Money> amount = amountOf(text))
        return *amount;
    throw AppError(DetailledPaymentController::invalidValueMessage);
}

} // namespace

DetailledPaymentController::DetailledPaymentController() {
    followAmount(pendingAmountBuffer);
    // The amount given is not part of what is left to dispatch, but of what is left of it.
    connect(&amountGivenBuffer, &TextBuffer::textChanged, this, [this] {
        // Until the amount given is confirmed, amountGivenLeft() stays 0 whatever is typed, so
        // there is nothing to announce.
        if (m_amountGivenSet)
            notifyListeners();
    });
}

DetailledPaymentController::~DetailledPaymentController() = default;

void DetailledPaymentController::followAmount(TextBuffer& buffer) {
    // No check for a hold is needed here, since updateValueLeftToDispatch() returns early during
    // one.
    connect(&buffer, &TextBuffer::textChanged, this, &DetailledPaymentController::updateValueLeftToDispatch);
}

void DetailledPaymentController::setPaymentTypes(const std::vector<PaymentType>& types) {
    std::vector<PaymentTypeEntry> entries;
    entries.reserve(types.size());
    for (const PaymentType& type : types) {
        entries.push_back(PaymentTypeEntry{type, std::make_unique<TextBuffer>(zeroAmount)});
        followAmount(*entries.back().buffer);
    }
    // The previous buffers are destroyed here, so a pointer obtained earlier from
    // paymentTypeBuffer() must not be used after this call.
    m_paymentTypeBuffers = std::move(entries);
    updateValueLeftToDispatch();
}

TextBuffer* DetailledPaymentController::paymentTypeBuffer(qint64 paymentTypeId) const {
    const auto found = std::find_if(m_paymentTypeBuffers.begin(), m_paymentTypeBuffers.end(),
                                    [paymentTypeId](const PaymentTypeEntry& entry) { return entry.type.id == paymentTypeId; });
    return found == m_paymentTypeBuffers.end() ? nullptr : found->buffer.get();
}

const DetailledPaymentController::InvoiceInput* DetailledPaymentController::invoiceInput(qint64 invoiceId) const {
    // The cast only shares the search: findInvoiceInput() modifies nothing, and the result is
    // const again for the caller.
    return const_cast<DetailledPaymentController*>(this)->findInvoiceInput(invoiceId);
}

DetailledPaymentController::InvoiceInput* DetailledPaymentController::findInvoiceInput(qint64 invoiceId) {
    const auto found = std::find_if(m_invoiceInputs.begin(), m_invoiceInputs.end(),
                                    [invoiceId](const InvoiceInput& input) { return input.invoiceId == invoiceId; });
    return found == m_invoiceInputs.end() ? nullptr : &*found;
}

void DetailledPaymentController::showRemainingAfter(qint64 invoiceId, const QString& amountText) {
    const auto found = std::find_if(m_unpaidInvoices.begin(), m_unpaidInvoices.end(),
                                    [invoiceId](const Invoice& listed) { return listed.id == invoiceId; });
    const std::optional<Money> amount = amountOf(amountText);
    if (found != m_unpaidInvoices.end() && amount && Money::parse(found->remainingAmount))
        found->remainingAmountUpdated(*amount);
}

void DetailledPaymentController::setUnpaidInvoices(std::vector<Invoice> invoices) {
    // Kept apart from the working list, which loses what each turn pays; resetInView() restores
    // the invoices from this copy.
    m_loadedInvoices = invoices;
    m_unpaidInvoices = std::move(invoices);
    // Declared after the new list is in place: its destructor, at the closing brace, goes over
    // these invoices and their inputs, then notifies once.
    const HeldRecompute held(*this);
    // Inputs found by id through a table: a client may owe thousands of invoices.
    std::unordered_map<qint64, std::size_t> inputPositions;
    for (std::size_t i = 0; i < m_invoiceInputs.size(); ++i)
        inputPositions.emplace(m_invoiceInputs[i].invoiceId, i);
    for (const Invoice& invoice : m_unpaidInvoices) {
        // The size before the insertion is the index push_back() is about to fill. With an input
        // kept for invoice 7 at position 0, loading 7 and 9 finds 7 there and adds 9 at position
        // 1. An id listed twice gets one input, because the second emplace finds the first.
        const auto [position, added] = inputPositions.emplace(invoice.id, m_invoiceInputs.size());
        if (added) {
            m_invoiceInputs.push_back(InvoiceInput{invoice.id, std::make_unique<TextBuffer>(zeroAmount), PaymentStatus::ok, {}});
            TextBuffer& buffer = *m_invoiceInputs.back().buffer;
            // The invoice's "Reste" follows its amount as it is typed.
            connect(&buffer, &TextBuffer::textChanged, this, [this, id = invoice.id](const QString& text) {
                if (m_recomputeHeld)
                    return;
                // The invoice is looked up by id on every edit, because m_unpaidInvoices is
                // replaced and shortened while the buffer lives on. Its "Reste" is set first, so
                // the notification that follows shows both figures up to date.
                showRemainingAfter(id, text);
                updateValueLeftToDispatch();
            });
            continue;
        }
        InvoiceInput& input = m_invoiceInputs[position->second];
        input.buffer->setText(zeroAmount);
        input.status = PaymentStatus::ok;
        input.message.clear();
    }
}

void DetailledPaymentController::setInvoicePending(std::optional<InvoicePending> invoicePending) {
    m_invoicePending = std::move(invoicePending);
    // The record may be replaced in the middle of a payment, so what the earlier turns paid is
    // applied to the new one.
    if (m_invoicePending)
        m_invoicePending->remainingAmountUpdated(m_pendingPaidEarlier);
    notifyListeners();
}

void DetailledPaymentController::setInvoiceMessage(qint64 invoiceId, const QString& message) {
    InvoiceInput* input = findInvoiceInput(invoiceId);
    if (!input || input->message == message)
        return;
    input->message = message;
    notifyListeners();
}

void DetailledPaymentController::setPendingMessage(const QString& message) {
    if (m_pendingMessage == message)
        return;
    m_pendingMessage = message;
    notifyListeners();
}

Money DetailledPaymentController::amountGivenLeft() const {
    return m_amountGivenSet ? amountLeftToSpend() : Money();
}

// Only the confirmation is stored. The sum stays in the buffer and is read again at each use, so
// editing it later changes what is left to spend without another confirmation.
bool DetailledPaymentController::setAmountGiven() {
    const std::optional<Money> given = Money::parseTyped(amountGivenBuffer.text());
    if (!given || !given->isPositive())
        return false;
    m_amountGivenSet = true;
    notifyListeners();
    return true;
}

void DetailledPaymentController::setPaymentType(const PaymentType& type) {
    m_currentPaymentType = type;
    m_usedPaymentTypes.push_back(type);
    updateValueLeftToDispatch();
}

// `text` is only checked here: the turn's amount is afterwards read from the current payment
// type's own buffer.
bool DetailledPaymentController::setPaymentTypeAmountGiven(const QString& text) {
    const std::optional<Money> amount = Money::parseTyped(text);
    if (!m_currentPaymentType || !amount || !amount->isPositive())
        return false;
    m_paymentTypeAmountSet = true;
    updateValueLeftToDispatch();
    return true;
}

void DetailledPaymentController::handlePaymentTypeValue(const QString& text, TextBuffer& buffer) {
    const std::optional<Money> amount = amountOf(text);
    const std::optional<Money> given = Money::parseTyped(amountGivenBuffer.text());
    if (!amount || !given)
        return;
    // With 100 given and 60 on another type, the limit is 40, so typing 50 here is rewritten to
    // 40. The buffer being typed in is left out by address, its amount coming from `text`. When
    // the other types already exceed the sum given, the limit is negative and the rewrite stops at
    // 0.
    Money limit = *given;
    for (const PaymentTypeEntry& entry : m_paymentTypeBuffers) {
        if (entry.buffer.get() != &buffer)
            limit -= amountOf(entry.buffer->text()).value_or(Money());
    }
    if (*amount > limit)
        buffer.setText(std::max(limit, Money()).text());
}

// With 80 on the current type, invoice inputs of 30 and 20 and a pending input of 10, nothing
// excluded leaves 20; excluding the input of 30 leaves 50. Passing null excludes nothing, as no
// buffer has that address. Unreadable inputs count 0, so callers needing an exact balance must
// also ask amountsReadable(). The result is negative when too much is spread, and absent when no
// type is chosen or its amount cannot be read.
std::optional<Money> DetailledPaymentController::turnLeftWithout(const TextBuffer* excluded) const {
    const TextBuffer* typeBuffer = m_currentPaymentType ? paymentTypeBuffer(m_currentPaymentType->id) : nullptr;
    const std::optional<Money> typeAmount = typeBuffer ? amountOf(typeBuffer->text()) : std::nullopt;
    if (!typeAmount)
        return std::nullopt;
    Money left = *typeAmount;
    for (const InvoiceInput& input : m_invoiceInputs) {
        if (input.buffer.get() != excluded)
            left -= amountOf(input.buffer->text()).value_or(Money());
    }
    if (&pendingAmountBuffer != excluded)
        left -= amountOf(pendingAmountBuffer.text()).value_or(Money());
    return left;
}

void DetailledPaymentController::capAmount(const QString& text, TextBuffer& buffer, Money remaining) {
    const std::optional<Money> amount = amountOf(text);
    if (!amount)
        return;
    // With 50 left for this input and 35 due on the document, typing 40 is rewritten to 35. When
    // there is no turn amount to draw on, the cap is 0 and a positive amount is brought back to 0.
    const Money cap = std::max(std::min(turnLeftWithout(&buffer).value_or(Money()), remaining), Money());
    if (*amount > cap)
        buffer.setText(cap.text());
}

void DetailledPaymentController::handleValueInvoices(const QString& text, TextBuffer& buffer, const Invoice& invoice) {
    if (const std::optional<Money> remaining = Money::parse(invoice.remainingAmount))
        capAmount(text, buffer, *remaining);
}

void DetailledPaymentController::handleValueInvoicePending(const QString& text, TextBuffer& buffer,
                                                           const InvoicePending&) {
    capAmount(text, buffer, pendingRemaining());
}

void DetailledPaymentController::leaveAmountInput(TextBuffer& buffer) {
    // An unreadable text gives an absent amount, which does not equal zero, so it stays in the
    // input as typed.
    if (amountOf(buffer.text()) == Money())
        buffer.setText(zeroAmount);
}

Money DetailledPaymentController::pendingRemaining() const {
    if (!m_invoicePending)
        return {};
    // Counted from the total rather than from the displayed "Reste", which already includes the
    // amount being typed. A total of 120 with 50 paid earlier leaves 70. A deposit may have paid
    // more than the total, hence the floor at 0.
    return std::max(Money::parse(m_invoicePending->totalWithTax).value_or(Money()) - m_pendingPaidEarlier, Money());
}

void DetailledPaymentController::submitPaymentToInvoice(int index, const QString& text) {
    // Read before the index is checked, so an unreadable text throws even when no invoice is at
    // `index`.
    const Money amount = readAmount(text);
    if (index < 0 || index >= int(m_unpaidInvoices.size()))
        return;
    m_unpaidInvoices[std::size_t(index)].remainingAmountUpdated(amount);
    updateValueLeftToDispatch();
}

void DetailledPaymentController::submitPaymentToInvoicePending(const QString& text) {
    const Money amount = readAmount(text);
    if (!m_invoicePending)
        return;
    // The pending invoice is given the sum of all turns, since its total is never lowered; an
    // invoice is given this turn's amount only, as invoicesAfterTurn() has already taken off the
    // earlier ones.
    m_invoicePending->remainingAmountUpdated(m_pendingPaidEarlier + amount);
    updateValueLeftToDispatch();
}

void DetailledPaymentController::updateValueLeftToDispatch() {
    if (m_recomputeHeld)
        return;
    // Left negative when the inputs exceed the turn's amount, so that an excess can be told from
    // an exact spread.
    m_leftToDispatch = m_paymentTypeAmountSet ? turnLeftWithout(nullptr).value_or(Money()) : Money();
    if (m_invoicePending) {
        if (const std::optional<Money> pending = amountOf(pendingAmountBuffer.text()))
            m_invoicePending->remainingAmountUpdated(m_pendingPaidEarlier + *pending);
    }
    notifyListeners();
}

DetailledPaymentController::HeldRecompute::HeldRecompute(DetailledPaymentController& payment)
    : m_payment(payment), m_wasHeld(payment.m_recomputeHeld) {
    m_payment.m_recomputeHeld = true;
}

// Only the outermost hold recomputes: a nested one finds m_wasHeld true and leaves the work to its
// owner. The table spares a search of the inputs for each invoice. An invoice without an input
// counts as paid 0, and one whose amount cannot be read keeps its "Reste".
DetailledPaymentController::HeldRecompute::~HeldRecompute() {
    m_payment.m_recomputeHeld = m_wasHeld;
    if (m_wasHeld)
        return;
    std::unordered_map<qint64, const TextBuffer*> amounts;
    for (const InvoiceInput& input : m_payment.m_invoiceInputs)
        amounts.emplace(input.invoiceId, input.buffer.get());
    for (Invoice& invoice : m_payment.m_unpaidInvoices) {
        const auto amount = amounts.find(invoice.id);
        const std::optional<Money> paid = amount == amounts.end() ? Money() : amountOf(amount->second->text());
        if (paid && Money::parse(invoice.remainingAmount))
            invoice.remainingAmountUpdated(*paid);
    }
    m_payment.updateValueLeftToDispatch();
}

void DetailledPaymentController::assignMax(TextBuffer& buffer, Money remaining) {
    if (!m_paymentTypeAmountSet)
        return;
    // The input's own amount is excluded, so asking twice gives the same result. With 80 in the
    // turn, 50 on the other inputs and 35 due, it becomes "30.00" whatever it held. Unlike
    // capAmount(), a missing turn amount leaves the buffer untouched.
    const std::optional<Money> left = turnLeftWithout(&buffer);
    if (!left)
        return;
    buffer.setText(std::max(std::min(*left, remaining), Money()).twoDecimals());
}

void DetailledPaymentController::setMaxAmountToInvoice(int index) {
    if (index < 0 || index >= int(m_unpaidInvoices.size()))
        return;
    const Invoice& invoice = m_unpaidInvoices[std::size_t(index)];
    InvoiceInput* input = findInvoiceInput(invoice.id);
    const std::optional<Money> remaining = Money::parse(invoice.remainingAmount);
    if (!input || !remaining)
        return;
    assignMax(*input->buffer, *remaining);
}

void DetailledPaymentController::setMaxAmountToInvoicePending() {
    if (m_invoicePending)
        assignMax(pendingAmountBuffer, pendingRemaining());
}

void DetailledPaymentController::updateEditStatus(qint64 invoiceId, PaymentStatus status) {
    InvoiceInput* input = findInvoiceInput(invoiceId);
    if (!input || input->status == status)
        return;
    input->status = status;
    notifyListeners();
}

void DetailledPaymentController::updatePendingEditStatus(PaymentStatus status) {
    if (m_pendingStatus == status)
        return;
    m_pendingStatus = status;
    notifyListeners();
}

// The amount is written without capAmount(), because a deposit may exceed what is due. With 20 on
// the carrier and 15 left, it becomes "35.00", and the buffer's change handler then brings what is
// left to 0. An unreadable carrier is refused rather than overwritten.
bool DetailledPaymentController::addDeposit() {
    TextBuffer* carrier = nullptr;
    if (!m_invoiceInputs.empty())
        carrier = m_invoiceInputs.front().buffer.get();
    else if (m_invoicePending)
        carrier = &pendingAmountBuffer;
    const std::optional<Money> carried = carrier ? amountOf(carrier->text()) : std::nullopt;
    if (!carried || !m_leftToDispatch.isPositive())
        return false;
    carrier->setText((*carried + m_leftToDispatch).twoDecimals());
    return true;
}

// The last condition covers the payment type's own amount, which turnLeftWithout() reports as
// absent when there is none to read.
bool DetailledPaymentController::amountsReadable() const {
    return std::all_of(m_invoiceInputs.begin(), m_invoiceInputs.end(),
                       [](const InvoiceInput& input) { return amountOf(input.buffer->text()).has_value(); }) &&
           amountOf(pendingAmountBuffer.text()).has_value() && turnLeftWithout(nullptr).has_value();
}

bool DetailledPaymentController::canSubmitPayments() const {
    // The balance alone is not enough: with 50 in the turn, 50 on one invoice and an unreadable
    // text on another, it is 0, because the unreadable input counts 0.
    return m_paymentTypeAmountSet && amountsReadable() && turnLeftWithout(nullptr) == Money();
}

// Amounts of the turns already validated are included, because the payment type buffers are not
// emptied between turns; amountLeftToSpend() relies on this.
Money DetailledPaymentController::currentPaymentTypesValue() const {
    Money sum;
    for (const PaymentTypeEntry& entry : m_paymentTypeBuffers)
        sum += amountOf(entry.buffer->text()).value_or(Money());
    return sum;
}

Money DetailledPaymentController::amountLeftToSpend() const {
    return Money::parseTyped(amountGivenBuffer.text()).value_or(Money()) - currentPaymentTypesValue();
}

// Works on a copy, so validatePayments() has the new list ready before it changes any member. An
// invoice owing 80 and paid 30 stays with "50.00"; paid 80 or more, it leaves the list.
std::vector<Invoice> DetailledPaymentController::invoicesAfterTurn(const std::vector<InvoiceAmount>& amounts) const {
    std::vector<Invoice> invoices = m_unpaidInvoices;
    for (const InvoiceAmount& paid : amounts) {
        const auto found = std::find_if(invoices.begin(), invoices.end(),
                                        [&paid](const Invoice& invoice) { return invoice.id == paid.invoiceId; });
        // An input outlives its invoice, so a deposit may name one that is no longer listed; it
        // has nothing left to lower.
        if (found == invoices.end())
            continue;
        const Money remaining = Money::read(found->remainingAmount) - paid.amount;
        if (!remaining.isPositive()) {
            invoices.erase(found);
            continue;
        }
        found->remainingAmount = remaining.twoDecimals();
        // Both figures are equal at this point, because the next turn starts with nothing typed on
        // the invoice.
        found->newRemainingAmount = found->remainingAmount;
    }
    return invoices;
}

void DetailledPaymentController::validatePayments(qint64 clientId) {
    // Every reading comes before the first change, so an unreadable amount adds nothing.
    struct Line {
        qint64 invoiceId;
        QString text;
        Money amount;
    };
    std::vector<Line> lines;
    for (const InvoiceInput& input : m_invoiceInputs) {
        const Money amount = readAmount(input.buffer->text());
        if (amount.isPositive())
            lines.push_back(Line{input.invoiceId, input.buffer->text(), amount});
    }
    const Money pendingAmount = m_invoicePending ? readAmount(pendingAmountBuffer.text()) : Money();
    // Checked before anything is added, since the lines below dereference the current payment
    // type. A turn with no positive amount gets through without one.
    if (!m_currentPaymentType && (pendingAmount.isPositive() || !lines.empty()))
        throw AppError(QStringLiteral("Aucun moyen de paiement choisi"));
    std::vector<InvoiceAmount> amounts;
    for (const Line& line : lines)
        amounts.push_back(InvoiceAmount{line.invoiceId, line.amount});
    std::vector<Invoice> invoicesLeft = invoicesAfterTurn(amounts);

    // An amount put on an invoice that a previous turn paid off (addDeposit) still gets its
    // line: the invoice is known by the input's id.
    for (const Line& line : lines)
        m_paymentDTO.addLine(m_currentPaymentType->id, typedAmountText(line.text), line.invoiceId);
    m_paymentDTO.clientId = clientId;
    if (pendingAmount.isPositive()) {
        m_paymentDTO.addLine(m_currentPaymentType->id, typedAmountText(pendingAmountBuffer.text()), std::nullopt,
                             m_invoicePending->id);
        m_pendingPaidEarlier += pendingAmount;
    }
    m_unpaidInvoices = std::move(invoicesLeft);
    // Notifies without recomputing: the pending input still holds the amount just added to
    // m_pendingPaidEarlier, and a recompute now would count it twice.
    notifyListeners();
}

// The checks follow the order of the cashier's steps, and each refusal returns before anything is
// modified. Only a balance of exactly zero reaches validatePayments().
DetailledPaymentController::TurnOutcome DetailledPaymentController::validateTurn(qint64 clientId) {
    if (m_paymentReady)
        return TurnOutcome::PaymentReady;
    if (!m_amountGivenSet)
        return TurnOutcome::NotStarted;
    if (!m_currentPaymentType)
        return TurnOutcome::ChoosePaymentType;
    if (!m_paymentTypeAmountSet)
        return TurnOutcome::NotStarted;
    if (!amountsReadable())
        return TurnOutcome::Unreadable;
    // The value is present, as amountsReadable() has just required it.
    const Money left = *turnLeftWithout(nullptr);
    if (left.isPositive())
        return TurnOutcome::LeftToDispatch;
    if (left.isNegative())
        return TurnOutcome::Overspread;
    // Read before validatePayments(), whose notification runs the listeners, so the choice below
    // rests on the figures that were checked.
    const Money leftToSpend = amountLeftToSpend();
    validatePayments(clientId);
    // With 100 given and a first turn of 60, 40 is left and another payment type is asked for. A
    // second turn of 40 on another type leaves 0 and completes the payment.
    if (leftToSpend.isPositive()) {
        resetToContinuePayment();
        return TurnOutcome::NextPaymentType;
    }
    m_paymentReady = true;
    return TurnOutcome::PaymentReady;
}

void DetailledPaymentController::clearInvoiceAmounts() {
    const HeldRecompute held(*this);
    for (InvoiceInput& input : m_invoiceInputs) {
        input.buffer->setText(zeroAmount);
        input.status = PaymentStatus::ok;
    }
    pendingAmountBuffer.clear();
    m_pendingStatus = PaymentStatus::ok;
}

// The type and the flag are dropped before the inputs are emptied, so the recompute that ends
// clearInvoiceAmounts() finds no turn and shows "0.00" left. The payment type buffers and the list
// of used types stay as they are.
void DetailledPaymentController::resetToContinuePayment() {
    m_currentPaymentType.reset();
    m_paymentTypeAmountSet = false;
    clearInvoiceAmounts();
}

// The part shared by resetInView() and reset(). It leaves the invoice lists and m_submission
// alone, as the two callers treat them differently.
void DetailledPaymentController::startOver() {
    const HeldRecompute held(*this);
    m_usedPaymentTypes.clear();
    // Must come before amountGivenBuffer is emptied: that buffer's handler does not look at the
    // hold, and with the flag still set it would notify listeners of a half-reset payment.
    m_amountGivenSet = false;
    m_paymentTypeAmountSet = false;
    m_currentPaymentType.reset();
    for (PaymentTypeEntry& entry : m_paymentTypeBuffers)
        entry.buffer->setText(zeroAmount);
    amountGivenBuffer.clear();
    pendingAmountBuffer.clear();
    m_pendingPaidEarlier = Money();
    m_pendingStatus = PaymentStatus::ok;
    m_pendingMessage.clear();
    m_paymentDTO = PaymentDTO{};
    // Goes together with the emptied paymentDTO: while this is true, validateTurn() returns
    // PaymentReady without looking at the inputs.
    m_paymentReady = false;
    clearInvoiceAmounts();
}

void DetailledPaymentController::resetInView() {
    // Spans startOver(), whose own hold is then nested, so the single recompute happens after the
    // loaded invoices are back.
    const HeldRecompute held(*this);
    startOver();
    // The turns already validated are dropped with paymentDTO: the invoices owe again what
    // they owed when they were loaded.
    m_unpaidInvoices = m_loadedInvoices;
    for (InvoiceInput& input : m_invoiceInputs)
        input.message.clear();
}

void DetailledPaymentController::reset() {
    const HeldRecompute held(*this);
    m_loadedInvoices.clear();
    m_unpaidInvoices.clear();
    // Destroys the invoice buffers, so pointers to them end here; the payment type buffers survive
    // and are only set back to "0.00" by startOver().
    m_invoiceInputs.clear();
    m_invoicePending.reset();
    startOver();
    // Still within the hold, so listeners are told only once the new submission is in place.
    m_submission.restart();
}
