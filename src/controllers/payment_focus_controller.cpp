/*
 * Moves the keyboard focus among three fixed buttons and a list of amount inputs that is rebuilt
 * with each list of payment types. nextFocus() and prevFocus() first handle the buttons, then pass
 * to _stepAmountFocus() whether a button had the focus at the start. The buttons go round in a
 * circle forwards only, while the inputs stop at both ends. Types are found by address, so callers
 * must use the records given to setPaymentTypes().
 */
#include "controllers/payment_focus_controller.h"

#include <algorithm>

PaymentFocusController::PaymentFocusController() = default;

void PaymentFocusController::setPaymentTypes(const std::vector<PaymentTypePtr>& types) {
    // The previous handles are destroyed here, so a pointer got earlier from paymentTypeFocus()
    // must not be used afterwards.
    m_paymentTypeFocus.clear();
    for (const PaymentTypePtr& type : types)
        m_paymentTypeFocus.emplace_back(type, std::make_unique<FocusHandle>());
    notifyListeners();
}

FocusHandle* PaymentFocusController::paymentTypeFocus(const PaymentType* type) const {
    const auto found = std::find_if(m_paymentTypeFocus.begin(), m_paymentTypeFocus.end(),
                                    [type](const auto& entry) { return entry.first.get() == type; });
    return found == m_paymentTypeFocus.end() ? nullptr : found->second.get();
}

void PaymentFocusController::nextFocus() {
    // Read before any move, because _stepAmountFocus() needs the state at the start of the call.
    const bool onImmediate = immediatePaymentFocus.hasFocus();
    const bool onDetailled = detailledPaymentFocus.hasFocus();
    const bool onDelayed = delayedPaymentFocus.hasFocus();
    if (onImmediate)
        detailledPaymentFocus.requestFocus();
    else if (onDetailled)
        delayedPaymentFocus.requestFocus();
    else if (onDelayed)
        immediatePaymentFocus.requestFocus();
    _stepAmountFocus(1, onImmediate || onDetailled || onDelayed);
}

void PaymentFocusController::prevFocus() {
    const bool onImmediate = immediatePaymentFocus.hasFocus();
    const bool onDetailled = detailledPaymentFocus.hasFocus();
    const bool onDelayed = delayedPaymentFocus.hasFocus();
    if (onDelayed)
        detailledPaymentFocus.requestFocus();
    else if (onDetailled)
        immediatePaymentFocus.requestFocus();
    // "Règlement immédiat" has no move of its own above, but still counts as a focused button,
    // which keeps the first input from taking the focus.
    _stepAmountFocus(-1, onImmediate || onDetailled || onDelayed);
}

void PaymentFocusController::_stepAmountFocus(int delta, bool buttonFocused) {
    if (m_paymentTypeFocus.empty())
        return;
    const auto focused = std::find_if(m_paymentTypeFocus.begin(), m_paymentTypeFocus.end(),
                                      [](const auto& entry) { return entry.second->hasFocus(); });
    if (focused == m_paymentTypeFocus.end()) {
        if (!buttonFocused)
            m_paymentTypeFocus.front().second->requestFocus();
        return;
    }
    // The sum is signed, so stepping back from the first input gives -1 and fails the test below.
    // With three inputs, stepping on from index 2 gives 3, which fails too, and the focus stays
    // where it is.
    const auto position = focused - m_paymentTypeFocus.begin() + delta;
    if (position >= 0 && position < static_cast<std::ptrdiff_t>(m_paymentTypeFocus.size()))
        m_paymentTypeFocus[static_cast<std::size_t>(position)].second->requestFocus();
}

// Returns a shared pointer, so the record stays valid for the caller even if the list is replaced
// meanwhile.
PaymentTypePtr PaymentFocusController::getFocusedPType() const {
    for (const auto& [type, handle] : m_paymentTypeFocus) {
        if (handle->hasFocus())
            return type;
    }
    return nullptr;
}

void PaymentFocusController::reset() {
    immediatePaymentFocus.unfocus();
    delayedPaymentFocus.unfocus();
    m_paymentTypeFocus.clear();
    notifyListeners();
}
