#pragma once

#include "controllers/payment_controller.h"
#include "core/focus_handle.h"
#include "core/observable.h"

#include <memory>
#include <utility>
#include <vector>

// Keyboard focus of the payment dialogs: the three buttons of the payment choice
// ("Règlement immédiat", "Règlement détaillé", "Règlement ultérieur") and the amount input of
// each payment type of the immediate payment dialog.
class PaymentFocusController final : public Observable {
    Q_OBJECT
public:
    PaymentFocusController();

    FocusHandle immediatePaymentFocus;
    FocusHandle detailledPaymentFocus;
    FocusHandle delayedPaymentFocus;

    // One new handle per type, in the list's order, replacing the previous ones.
    void setPaymentTypes(const std::vector<PaymentTypePtr>& types);
    FocusHandle* paymentTypeFocus(const PaymentType* type) const;

    // One step forward, judged on the focus as it was when the call began: immédiat to
    // détaillé to ultérieur to immédiat among the buttons; from an amount input to the next
    // one (none after the last). When nothing of these has the focus, the first amount input
    // takes it.
    void nextFocus();
    // One step back: ultérieur to détaillé to immédiat (nothing before immédiat); from an
    // amount input to the one before (none before the first). When nothing of these has the
    // focus, the first amount input takes it.
    void prevFocus();
    // The type whose amount input has the focus; null when none has.
    PaymentTypePtr getFocusedPType() const;

    // Takes the focus away from "Règlement immédiat" and "Règlement ultérieur" and drops the
    // amount inputs' handles.
    void reset();

private:
    // Moves among the amount inputs; when neither a button nor an input has the focus, the
    // first input takes it.
    void _stepAmountFocus(int delta, bool buttonFocused);

    std::vector<std::pair<PaymentTypePtr, std::unique_ptr<FocusHandle>>> m_paymentTypeFocus;
};
