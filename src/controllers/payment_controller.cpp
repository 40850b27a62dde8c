/*
 * Keeps a text buffer for each payment type and derives the types in use from what the buffers
 * hold. Typing, giveWhatIsLeft() and showAmountsOf() all write to a buffer, whose textChanged
 * signal leads to _followAmount(), the one place that puts a type in use. The checks and leftFor()
 * parse the buffers again at each call, so no amount is stored twice. The balance fields are
 * separate from this and do not enter into leftFor().
 */
#include "controllers/payment_controller.h"

#include "core/typed_amount.h"

#include <algorithm>

PaymentController::PaymentController() = default;

bool PaymentController::isUsed(const PaymentType* type) const {
    return std::any_of(m_usedPaymentTypes.begin(), m_usedPaymentTypes.end(),
                       [type](const PaymentTypePtr& used) { return used.get() == type; });
}

void PaymentController::setPaymentTypes(const std::vector<PaymentTypePtr>& types) {
    // The types in use belong to the list whose buffers go: kept, a type without a buffer would
    // stop every later submission before its first line.
    m_usedPaymentTypes.clear();
    m_amountBuffers.clear();
    for (const PaymentTypePtr& type : types) {
        // Held by pointer, so the buffer keeps its address while the vector grows. An address got
        // from amountBuffer() lasts until the next setPaymentTypes() or reset().
        auto buffer = std::make_unique<TextBuffer>();
        // Whoever sets the amount (the cashier, F4, a payment shown again), its type follows.
        connect(buffer.get(), &TextBuffer::textChanged, this,
                [this, type](const QString& amount) { _followAmount(type, amount); });
        m_amountBuffers.emplace_back(type, std::move(buffer));
    }
    notifyListeners();
}

TextBuffer* PaymentController::amountBuffer(const PaymentType* type) const {
    const auto found = std::find_if(m_amountBuffers.begin(), m_amountBuffers.end(),
                                    [type](const auto& entry) { return entry.first.get() == type; });
    return found == m_amountBuffers.end() ? nullptr : found->second.get();
}

// Changing 12 to 15 keeps the type's place; emptying the input and typing again moves it to the
// end. Only parsing counts here: whether the amount is above 0 is left to amountsValid().
void PaymentController::_followAmount(const PaymentTypePtr& type, const QString& amount) {
    // In use while it holds an amount; the first use fixes its place among the lines.
    if (!Money::parseTyped(amount))
        std::erase_if(m_usedPaymentTypes, [&type](const PaymentTypePtr& used) { return used == type; });
    else if (!isUsed(type.get()))
        m_usedPaymentTypes.push_back(type);
    notifyListeners();
}

void PaymentController::removePaymentType(const PaymentType* type) {
    // Taken out directly, so a type that has no buffer leaves the list too.
    std::erase_if(m_usedPaymentTypes, [type](const PaymentTypePtr& used) { return used.get() == type; });
    if (TextBuffer* buffer = amountBuffer(type))
        buffer->clear();
    notifyListeners();
}

bool PaymentController::anyAmountRefused() const {
    // Looks through every buffer, not just the types in use: a text that does not parse takes its
    // type out of use, and a check of those alone would miss it.
    return std::any_of(m_amountBuffers.begin(), m_amountBuffers.end(), [](const auto& entry) {
        return !TypedAmount::refusal(entry.second->text()).isEmpty();
    });
}

bool PaymentController::amountsValid() const {
    if (anyAmountRefused())
        return false;
    // True on an empty list, so a caller that needs at least one type must check that itself.
    return std::all_of(m_usedPaymentTypes.begin(), m_usedPaymentTypes.end(), [this](const PaymentTypePtr& type) {
        const TextBuffer* buffer = amountBuffer(type.get());
        if (!buffer)
            return true;
        const std::optional<Money> amount = Money::parseTyped(buffer->text());
        return amount && amount->isPositive();
    });
}

// The type's own amount is skipped, so asking again gives the same result. With 100 due and 30 on
// another type, 70 is left, whatever `type` holds; with 30 and 80 on two others, -10 becomes 0.
Money PaymentController::leftFor(const PaymentType* type, Money amountDue) const {
    Money left = amountDue;
    for (const PaymentTypePtr& used : m_usedPaymentTypes) {
        const TextBuffer* buffer = amountBuffer(used.get());
        if (used.get() != type && buffer)
            left -= Money::parseTyped(buffer->text()).value_or(Money());
    }
    return std::max(left, Money());
}

void PaymentController::giveWhatIsLeft(const PaymentTypePtr& type, Money amountDue) {
    if (TextBuffer* buffer = amountBuffer(type.get()))
        buffer->setText(leftFor(type.get(), amountDue).twoDecimals());
}

void PaymentController::showAmountsOf(const PaymentDTO& payment) {
    // Everything is emptied before the lines are written, so that the order of use is rebuilt from
    // the lines alone.
    m_usedPaymentTypes.clear();
    for (const auto& [type, buffer] : m_amountBuffers)
        buffer->clear();
    for (const PaymentLinesDTO& line : payment.paymentLines) {
        for (const auto& [type, buffer] : m_amountBuffers) {
            // Matched by id, since the payment may date from an earlier list with other records. A
            // line whose id is not in the present list is shown nowhere.
            if (type->id == line.paymentMethodId)
                buffer->setText(line.paymentAmount);
        }
    }
    notifyListeners();
}

void PaymentController::updateCheckbox(bool useSolde) {
    m_useSolde = useSolde;
    notifyListeners();
}

void PaymentController::addSolde(Money balance, Money amountDue) {
    m_solde = balance;
    // A balance of 50 for 30 due uses 30 and leaves 20; a balance of 20 for 30 due uses 20 and
    // leaves 0.
    const Money used = std::min(balance, amountDue);
    soldeBuffer.setText(used.text());
    m_soldeLeft = balance - used;
    notifyListeners();
}

void PaymentController::removeSolde() {
    soldeBuffer.setText(QStringLiteral("0.0"));
    // Goes back to the balance kept by the last addSolde(): after 30 used out of 50, what is left
    // returns from 20 to 50.
    m_soldeLeft = m_solde;
    notifyListeners();
}

void PaymentController::setSoldeLeft(Money soldeLeft) {
    m_soldeLeft = soldeLeft;
    notifyListeners();
}

void PaymentController::reset() {
    soldeBuffer.clear();
    // Cleared together with the buffers, so that no type stays in use without an input.
    m_usedPaymentTypes.clear();
    m_amountBuffers.clear();
    m_useSolde = false;
    m_solde = Money();
    m_soldeLeft = Money();
    notifyListeners();
}
