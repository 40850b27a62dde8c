#include "controllers/payment_controller.h"

#include "core/number_text.h"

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
    for (const PaymentTypePtr& type : types)
        m_amountBuffers.emplace_back(type, std::make_unique<TextBuffer>());
    notifyListeners();
}

TextBuffer* PaymentController::amountBuffer(const PaymentType* type) const {
    const auto found = std::find_if(m_amountBuffers.begin(), m_amountBuffers.end(),
                                    [type](const auto& entry) { return entry.first.get() == type; });
    return found == m_amountBuffers.end() ? nullptr : found->second.get();
}

void PaymentController::addPaymentTypeToUsed(const QString& amount, const PaymentTypePtr& type) {
    if (amount.isEmpty() || !NumberText::tryParseNumber(amount))
        return;
    if (!isUsed(type.get()))
        m_usedPaymentTypes.push_back(type);
    notifyListeners();
}

void PaymentController::removePaymentType(const PaymentType* type) {
    std::erase_if(m_usedPaymentTypes, [type](const PaymentTypePtr& used) { return used.get() == type; });
    if (TextBuffer* buffer = amountBuffer(type))
        buffer->clear();
    notifyListeners();
}

bool PaymentController::amountsValid() const {
    for (const PaymentTypePtr& type : m_usedPaymentTypes) {
        const TextBuffer* buffer = amountBuffer(type.get());
        if (!buffer)
            continue;
        const std::optional<double> amount = NumberText::tryParseNumber(buffer->text());
        if (!amount || *amount <= 0)
            return false;
    }
    return true;
}

void PaymentController::setPaymentConfirmation(Payment payment) {
    m_paymentConfirmation = std::move(payment);
    notifyListeners();
}

void PaymentController::setPaymentInFlight(bool inFlight) {
    m_paymentInFlight = inFlight;
    notifyListeners();
}

void PaymentController::updateCheckbox(bool useSolde) {
    m_useSolde = useSolde;
    notifyListeners();
}

void PaymentController::addSolde(double balance, double amountDue) {
    m_solde = balance;
    if (balance <= amountDue) {
        soldeBuffer.setText(NumberText::fromDouble(balance));
        m_soldeLeft = 0;
    } else {
        soldeBuffer.setText(NumberText::fromDouble(amountDue));
        m_soldeLeft = balance - amountDue;
    }
    notifyListeners();
}

void PaymentController::removeSolde() {
    soldeBuffer.setText(QStringLiteral("0.0"));
    m_soldeLeft = m_solde;
    notifyListeners();
}

void PaymentController::setSoldeLeft(double soldeLeft) {
    m_soldeLeft = soldeLeft;
    notifyListeners();
}

void PaymentController::reset() {
    soldeBuffer.clear();
    m_usedPaymentTypes.clear();
    m_amountBuffers.clear();
    m_paymentConfirmation.reset();
    m_paymentInFlight = false;
    paymentKey.renew();
    delayedPaymentKey.renew();
    m_useSolde = false;
    m_solde = 0;
    m_soldeLeft = 0;
    notifyListeners();
}
