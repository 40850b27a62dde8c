#pragma once

#include "models/invoice_pending.h"
#include "models/payment_type.h"

#include <optional>
#include <vector>

class ControllerRegistry;
class DetailledPaymentPage;

// The screen and dialogs of a detailed payment: the screen goes on the main window's page stack
// (DialogController.pageStack), the dialogs open over the main window (DialogController.mainWindow).
// Keeps nothing between calls.
class DetailledPaymentDialogs final {
public:
    explicit DetailledPaymentDialogs(ControllerRegistry& registry) : m_registry(registry) {}

    // Stacks the detailed payment screen over the main window, for the pending invoice the
    // payment was chosen for (none when it was chosen for an unpaid invoice), and returns it.
    // Null when the main window is not there.
    DetailledPaymentPage* showDetailledPaymentPage(std::optional<InvoicePending> pending);
    // The picker of the payment type for the next turn, offering `types`.
    void showPaymentMethodDialog(std::vector<PaymentType> types);
    // "Impossible de valider.": what is left of the turn's amount, and the way to credit it.
    void showValidateDetailledPaymentDialog();

private:
    ControllerRegistry& m_registry;
};
