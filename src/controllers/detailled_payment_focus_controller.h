#pragma once

#include "core/focus_handle.h"
#include "core/observable.h"

#include <QPointer>

#include <vector>

// The keyboard focus of the detailed payment screen: the "Montant payé" input, one amount input
// per payment type, the unpaid invoices' amount inputs in row order, then the pending invoice's,
// the buttons of the payment type picker and those of the "Impossible de valider." dialog.
//
// The handles of the amount inputs are made here and belong to the controller until a reset
// drops them; the picker's and the pending invoice input's belong to the widgets that made them
// and are only followed here.
class DetailledPaymentFocusController final : public Observable {
    Q_OBJECT
public:
    DetailledPaymentFocusController();
    ~DetailledPaymentFocusController() override;

    FocusHandle& paidAmountFocus() { return m_paidAmountFocus; }
    FocusHandle& creditButtonFocus() { return m_creditButtonFocus; }
    FocusHandle& cancelButtonFocus() { return m_cancelButtonFocus; }

    // A new handle for this payment type's amount input, replacing any earlier one; Left and
    // Right on it move through the picker's buttons and never move the caret.
    FocusHandle& createPaymentTypeFocus(qint64 paymentTypeId);
    // Null when the type has none.
    FocusHandle* paymentTypeFocus(qint64 paymentTypeId) const;

    // `count` new handles for the unpaid invoices' inputs, in row order, replacing the earlier
    // ones; Up and Down on them move to the previous and next invoice.
    std::vector<FocusHandle*> createInvoiceLineFocus(int count);
    std::vector<FocusHandle*> invoiceLineFocus() const;
    // The handle of the invoice input at this position; null when there is none.
    FocusHandle* invoiceLineFocusAt(int index) const;

    // The pending invoice's input, reached by Down from the last invoice and left by Up.
    // Followed, not owned; null when none is shown.
    void setPendingLineFocus(FocusHandle* handle);

    // The picker's buttons, in order, each time it opens. Followed, not owned.
    void setPaymentTypeChoiceFocus(const std::vector<FocusHandle*>& handles);


    // Enter in an amount input. Before the amount given is entered: back to "Montant payé".
    // Once a payment type is chosen: the invoice after the focused one (the first after the
    // last); from anywhere else (a payment type's amount, the pending invoice) the first invoice,
    // or the pending invoice when no invoice is listed. Otherwise the next picker button.
    void nextFocus();
    // Down: the next invoice, the pending invoice after the last one. Nothing when no invoice
    // input has the focus.
    void nextLine();
    // Up: the previous invoice, staying on the first; from the pending invoice, the last invoice.
    void prevLine();
    void nextPaymentTypeFocus();
    void prevPaymentTypeFocus();
    // Position of the focused invoice input; 0 when none has the focus.
    int getFocusedNodeIndex() const;
    // Whether the pending invoice's input has the focus.
    bool pendingLineFocused() const;

    // Each notifies.
    void setPaymentDeclared();
    void setPaymentTypesDeclared();
    void setPaymentTypesValueSet();

    // Left or Right in the "Impossible de valider." dialog: from one button to the other.
    void validateDialogNextFocus();

    // A new invoice: no flag, and every amount input's handle dropped. Notifies.
    void reset();
    // F1 on the screen: no flag; the invoice and picker handles dropped. Notifies.
    void resetInView();

private:
    struct PaymentTypeFocus {
        qint64 paymentTypeId;
        QPointer<FocusHandle> handle;
    };

    // Index of the invoice input with the focus; -1 when none has it.
    int focusedLine() const;
    void focusLine(int index);
    void focusFirstInvoice();
    void moveChoiceFocus(int step);
    void clearInvoiceLineFocus();

    FocusHandle m_paidAmountFocus;
    FocusHandle m_creditButtonFocus;
    FocusHandle m_cancelButtonFocus;
    std::vector<PaymentTypeFocus> m_paymentTypeFocus;
    std::vector<QPointer<FocusHandle>> m_invoiceLineFocus;
    QPointer<FocusHandle> m_pendingLineFocus;
    std::vector<QPointer<FocusHandle>> m_paymentTypeChoiceFocus;
    bool m_paymentDeclared = false;
    bool m_paymentTypesDeclared = false;
};
