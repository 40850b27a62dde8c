#include "controllers/detailled_payment_controller.h"

#include "core/app_error.h"
#include "core/number_text.h"

#include <algorithm>
#include <unordered_map>

namespace {

const QString zeroAmount = QStringLiteral("0.00");

double strict(const QString& text) { return NumberText::parseNumber(text); }
double lenient(const QString& text) { return NumberText::tryParseNumber(text).value_or(0.0); }
// The amounts of inputs that may be left empty: empty counts 0, anything else is read strictly.
double emptyAsZero(const QString& text) { return text.isEmpty() ? 0.0 : strict(text); }

} // namespace

DetailledPaymentController::DetailledPaymentController() = default;
DetailledPaymentController::~DetailledPaymentController() = default;

void DetailledPaymentController::setValueLeftToDispatch(const QString& value) {
    m_valueLeftToDispatch = value;
    notifyListeners();
}

void DetailledPaymentController::setPaymentTypes(const std::vector<PaymentType>& types) {
    std::vector<PaymentTypeEntry> entries;
    entries.reserve(types.size());
    for (const PaymentType& type : types)
        entries.push_back(PaymentTypeEntry{type, std::make_unique<TextBuffer>(zeroAmount)});
    m_paymentTypeBuffers = std::move(entries);
    notifyListeners();
}

TextBuffer* DetailledPaymentController::paymentTypeBuffer(qint64 paymentTypeId) const {
    const auto found = std::find_if(m_paymentTypeBuffers.begin(), m_paymentTypeBuffers.end(),
                                    [paymentTypeId](const PaymentTypeEntry& entry) { return entry.type.id == paymentTypeId; });
    return found == m_paymentTypeBuffers.end() ? nullptr : found->buffer.get();
}

const DetailledPaymentController::InvoiceInput* DetailledPaymentController::invoiceInput(qint64 invoiceId) const {
    return const_cast<DetailledPaymentController*>(this)->findInvoiceInput(invoiceId);
}

DetailledPaymentController::InvoiceInput* DetailledPaymentController::findInvoiceInput(qint64 invoiceId) {
    const auto found = std::find_if(m_invoiceInputs.begin(), m_invoiceInputs.end(),
                                    [invoiceId](const InvoiceInput& input) { return input.invoiceId == invoiceId; });
    return found == m_invoiceInputs.end() ? nullptr : &*found;
}

Invoice* DetailledPaymentController::findUnpaidInvoice(qint64 invoiceId) {
    const auto found = std::find_if(m_unpaidInvoices.begin(), m_unpaidInvoices.end(),
                                    [invoiceId](const Invoice& invoice) { return invoice.id == invoiceId; });
    return found == m_unpaidInvoices.end() ? nullptr : &*found;
}

void DetailledPaymentController::setUnpaidInvoices(std::vector<Invoice> invoices) {
    m_unpaidInvoices = std::move(invoices);
    // Inputs found by id through a table: a client may owe thousands of invoices.
    std::unordered_map<qint64, std::size_t> inputPositions;
    for (std::size_t i = 0; i < m_invoiceInputs.size(); ++i)
        inputPositions.emplace(m_invoiceInputs[i].invoiceId, i);
    for (const Invoice& invoice : m_unpaidInvoices) {
        const auto [position, added] = inputPositions.emplace(invoice.id, m_invoiceInputs.size());
        if (added) {
            m_invoiceInputs.push_back(InvoiceInput{invoice.id, std::make_unique<TextBuffer>(zeroAmount), PaymentStatus::ok, {}});
            continue;
        }
        InvoiceInput& input = m_invoiceInputs[position->second];
        input.buffer->setText(zeroAmount);
        input.status = PaymentStatus::ok;
        input.message.clear();
    }
    notifyListeners();
}

void DetailledPaymentController::setInvoicePending(std::optional<InvoicePending> invoicePending) {
    m_invoicePending = std::move(invoicePending);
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

void DetailledPaymentController::setAmountGiven() {
    m_amountGivenLeft = strict(amountGivenBuffer.text());
    m_amountGivenSet = true;
    notifyListeners();
}

void DetailledPaymentController::setPaymentType(const PaymentType& type) {
    m_currentPaymentType = type;
    m_usedPaymentTypes.push_back(type);
    notifyListeners();
}

void DetailledPaymentController::setPaymentTypeAmountGiven(const QString& text) {
    const double amount = strict(text);
    m_paymentTypeAmountSet = true;
    m_amountGivenLeft -= amount;
    m_valueLeftToDispatch = text;
    notifyListeners();
}

void DetailledPaymentController::handlePaymentTypeValue(const QString& text, TextBuffer& buffer) {
    const double amount = text.isEmpty() ? 0.0 : strict(text);
    double limit = strict(amountGivenBuffer.text());
    for (const PaymentTypeEntry& entry : m_paymentTypeBuffers) {
        if (entry.buffer.get() != &buffer)
            limit -= emptyAsZero(entry.buffer->text());
    }
    if (amount > limit)
        buffer.setText(NumberText::fromDouble(limit));
}

namespace {

// Both caps compare the amount as typed, so when it exceeds both the total is what remains.
void capInvoiceAmount(const QString& text, TextBuffer& buffer, double left, double total) {
    const double amount = text.isEmpty() ? 0.0 : NumberText::parseNumber(text);
    if (amount > left)
        buffer.setText(NumberText::fromDouble(left));
    if (amount > total)
        buffer.setText(NumberText::fromDouble(total));
    if (amount == 0)
        buffer.setText(zeroAmount);
}

} // namespace

void DetailledPaymentController::handleValueInvoices(const QString& text, TextBuffer& buffer, const Invoice& invoice) {
    capInvoiceAmount(text, buffer, strict(m_valueLeftToDispatch), strict(invoice.totalWithTax));
}

void DetailledPaymentController::handleValueInvoicePending(const QString& text, TextBuffer& buffer,
                                                           const InvoicePending& pending) {
    capInvoiceAmount(text, buffer, strict(m_valueLeftToDispatch), strict(pending.totalWithTax));
}

void DetailledPaymentController::submitPaymentToInvoice(int index, const QString& text) {
    const double amount = strict(text);
    if (index < 0 || index >= int(m_unpaidInvoices.size()))
        return;
    m_unpaidInvoices[std::size_t(index)].remainingAmountUpdated(amount);
    updateValueLeftToDispatch();
}

void DetailledPaymentController::submitPaymentToInvoicePending(const QString& text) {
    const double amount = strict(text);
    if (!m_invoicePending)
        return;
    m_invoicePending->remainingAmountUpdated(amount);
    updateValueLeftToDispatch();
}

void DetailledPaymentController::updateValueLeftToDispatch() {
    double dispatched = 0;
    for (const InvoiceInput& input : m_invoiceInputs)
        dispatched += strict(input.buffer->text());
    if (!pendingAmountBuffer.text().isEmpty())
        dispatched += lenient(pendingAmountBuffer.text());
    const TextBuffer* typeBuffer = m_currentPaymentType ? paymentTypeBuffer(m_currentPaymentType->id) : nullptr;
    if (!typeBuffer)
        return;
    m_valueLeftToDispatch = NumberText::twoDecimals(strict(typeBuffer->text()) - dispatched);
    notifyListeners();
}

void DetailledPaymentController::setMaxAmountToInvoice(int index) {
    if (m_unpaidInvoices.empty() || index < 0 || index >= int(m_unpaidInvoices.size()))
        return;
    const double left = strict(m_valueLeftToDispatch);
    if (left == 0)
        return;
    Invoice& invoice = m_unpaidInvoices[std::size_t(index)];
    double amount = strict(invoice.totalWithTax);
    if (amount == 0)
        return;
    amount = std::min(amount, left);
    amount = std::min(amount, strict(invoice.remainingAmount));
    if (InvoiceInput* input = findInvoiceInput(invoice.id))
        input->buffer->setText(NumberText::twoDecimals(amount));
    invoice.remainingAmountUpdated(amount);
    // What the input held before is not given back here; the next confirmation recomputes.
    m_valueLeftToDispatch = NumberText::twoDecimals(left - amount);
    notifyListeners();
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

bool DetailledPaymentController::addDeposit() {
    TextBuffer* carrier = nullptr;
    double carried = 0;
    if (!m_invoiceInputs.empty()) {
        carrier = m_invoiceInputs.front().buffer.get();
        carried = strict(carrier->text());
    } else if (m_invoicePending) {
        carrier = &pendingAmountBuffer;
        carried = lenient(carrier->text());
    } else {
        return false;
    }
    carrier->setText(NumberText::twoDecimals(carried + strict(m_valueLeftToDispatch)));
    m_valueLeftToDispatch = zeroAmount;
    notifyListeners();
    return true;
}

bool DetailledPaymentController::canSubmitPayments() const { return strict(m_valueLeftToDispatch) <= 0; }

double DetailledPaymentController::currentPaymentTypesValue() const {
    double sum = 0;
    for (const PaymentTypeEntry& entry : m_paymentTypeBuffers)
        sum += emptyAsZero(entry.buffer->text());
    return sum;
}

double DetailledPaymentController::amountLeftToSpend() const {
    return strict(amountGivenBuffer.text()) - currentPaymentTypesValue();
}

std::vector<Invoice> DetailledPaymentController::invoicesAfterTurn(const std::vector<InvoiceAmount>& amounts) const {
    std::vector<Invoice> invoices = m_unpaidInvoices;
    for (const InvoiceAmount& paid : amounts) {
        const auto found = std::find_if(invoices.begin(), invoices.end(),
                                        [&paid](const Invoice& invoice) { return invoice.id == paid.invoiceId; });
        if (found == invoices.end())
            continue;
        const QString remaining = NumberText::twoDecimals(strict(found->remainingAmount) - strict(paid.amount));
        if (strict(remaining) <= 0)
            invoices.erase(found);
        else
            found->remainingAmount = remaining;
    }
    return invoices;
}

void DetailledPaymentController::updateUnpaidInvoices(const std::vector<InvoiceAmount>& amounts) {
    m_unpaidInvoices = invoicesAfterTurn(amounts);
    notifyListeners();
}

void DetailledPaymentController::validatePayments(qint64 clientId) {
    // Every reading comes before the first change, so an unreadable amount adds nothing.
    std::vector<InvoiceAmount> amounts;
    for (const InvoiceInput& input : m_invoiceInputs) {
        if (strict(input.buffer->text()) > 0)
            amounts.push_back(InvoiceAmount{input.invoiceId, input.buffer->text()});
    }
    const QString pendingAmount = pendingAmountBuffer.text();
    const bool pendingPaid = m_invoicePending && !pendingAmount.isEmpty() && lenient(pendingAmount) != 0;
    if (!m_currentPaymentType && (pendingPaid || !amounts.empty()))
        throw AppError(QStringLiteral("Aucun moyen de paiement choisi"));
    std::vector<Invoice> invoicesLeft = invoicesAfterTurn(amounts);

    // An amount put on an invoice that a previous turn paid off (addDeposit) still gets its
    // line: the invoice is known by the input's id.
    for (const InvoiceAmount& paid : amounts)
        m_paymentDTO.addLine(m_currentPaymentType->id, paid.amount, paid.invoiceId);
    m_paymentDTO.clientId = clientId;
    if (pendingPaid)
        m_paymentDTO.addLine(m_currentPaymentType->id, pendingAmount, std::nullopt, m_invoicePending->id);
    m_unpaidInvoices = std::move(invoicesLeft);
    notifyListeners();
}

DetailledPaymentController::TurnOutcome DetailledPaymentController::validateTurn(qint64 clientId) {
    if (m_paymentReady)
        return TurnOutcome::PaymentReady;
    if (!m_paymentTypeAmountSet)
        return TurnOutcome::NotStarted;
    if (!canSubmitPayments())
        return TurnOutcome::LeftToDispatch;
    const double leftToSpend = amountLeftToSpend();
    validatePayments(clientId);
    if (leftToSpend > 0) {
        resetToContinuePayment();
        return TurnOutcome::NextPaymentType;
    }
    m_paymentReady = true;
    return TurnOutcome::PaymentReady;
}

void DetailledPaymentController::setAllInvoiceAmounts(const QString& text) {
    for (InvoiceInput& input : m_invoiceInputs)
        input.buffer->setText(text);
}

void DetailledPaymentController::resetToContinuePayment() {
    setAllInvoiceAmounts(zeroAmount);
    m_currentPaymentType.reset();
    m_paymentTypeAmountSet = false;
    m_valueLeftToDispatch = zeroAmount;
    notifyListeners();
}

void DetailledPaymentController::startOver() {
    m_usedPaymentTypes.clear();
    for (PaymentTypeEntry& entry : m_paymentTypeBuffers)
        entry.buffer->setText(zeroAmount);
    amountGivenBuffer.clear();
    m_valueLeftToDispatch = zeroAmount;
    m_amountGivenSet = false;
    m_paymentTypeAmountSet = false;
    m_currentPaymentType.reset();
    m_paymentDTO = PaymentDTO{};
    m_paymentReady = false;
    m_submissionKey.renew();
    m_amountGivenLeft = 0;
    pendingAmountBuffer.clear();
    m_pendingMessage.clear();
}

void DetailledPaymentController::resetInView() {
    for (Invoice& invoice : m_unpaidInvoices)
        invoice.newRemainingAmount = invoice.remainingAmount;
    if (m_invoicePending)
        m_invoicePending->newRemainingAmount = m_invoicePending->totalWithTax;
    setAllInvoiceAmounts(zeroAmount);
    for (InvoiceInput& input : m_invoiceInputs) {
        input.status = PaymentStatus::ok;
        input.message.clear();
    }
    startOver();
    notifyListeners();
}

void DetailledPaymentController::reset() {
    m_unpaidInvoices.clear();
    m_invoiceInputs.clear();
    m_invoicePending.reset();
    startOver();
    notifyListeners();
}
