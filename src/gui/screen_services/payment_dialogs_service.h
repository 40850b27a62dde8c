#pragma once

#include "core/focus_handle.h"
#include "models/document_to_pay.h"

#include <QPointer>

class ControllerRegistry;
class PaymentChoiceDialog;
class QWidget;

// The payment flows that start from the invoice screen (F12, once the invoice is saved as a
// pending invoice) and from the client's unpaid invoices ("Régler"): opens their dialogs and
// shows the outcomes of DelayedPaymentFlow over the choice. Holds no state: construct one
// wherever a flow starts.
class PaymentDialogsService final {
public:
    explicit PaymentDialogsService(ControllerRegistry& registry) : m_registry(registry) {}

    // Opens the payment choice for `document` (an unpaid invoice or a pending invoice) over
    // `context` and returns it, open.
    PaymentChoiceDialog* showPaymentInvoiceDialog(QWidget* context, const DocumentToPay& document) const;

    // Opens the immediate payment dialog over the main window.
    void showImmediatePaymentDialog(QWidget* context, const DocumentToPay& document) const;

private:
    // The arrow keys of the three choice buttons (key-down only; Left and Right are always
    // consumed there, so the toolkit never moves the focus by itself).
    FocusHandle::KeyHandler _immediatePaymentEvent() const;
    // Right reaches "Règlement ultérieur" only when `delayedOffered`.
    FocusHandle::KeyHandler _detailledPaymentEvent(bool delayedOffered) const;
    FocusHandle::KeyHandler _delayedPaymentEvent() const;
    // Shows what DelayedPaymentFlow tells while `choice` is open, on the message bar of `screen`
    // (the screen the choice was opened over, which stays when the choice closes), and closes
    // the choice once the sale is put off.
    void _showDelayedPaymentOutcomes(PaymentChoiceDialog& choice, const QPointer<QWidget>& screen) const;
    // The main window, where the payment dialogs open; `context` until it exists.
    QWidget* _mainWindowOr(QWidget* context) const;

    ControllerRegistry& m_registry;
};
