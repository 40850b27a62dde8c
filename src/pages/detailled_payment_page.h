#pragma once

#include "core/focus_handle.h"
#include "models/invoice_pending.h"
#include "services/detailled_payment_flow.h"

#include <QWidget>

#include <functional>
#include <optional>

class ActionListDetailledPayment;
class ControllerRegistry;
class DetailledPaymentTypesList;
class InvoicesToImpactList;
class PaidAmoundInput;
class QLabel;

// "Règlement Détaillé": the full screen, stacked over the main window, on which one sum handed
// over is spread, one payment type at a time, over the client's unpaid invoices and the pending
// invoice being settled, then sent as one payment. Its state lives in DetailledPaymentController
// and DetailledPaymentFocusController, so leaving with F2 and coming back finds the amounts
// typed. What it shows is asked for by DetailledPaymentFlow when it opens.
class DetailledPaymentPage final : public QWidget {
    Q_OBJECT
public:
    static inline const QString titleText = QStringLiteral("Règlement Détaillé");
    static inline const QString abandonedText = QStringLiteral("Facture déclarée non réglée.");
    static inline const QString paidText = DetailledPaymentFlow::paidText;

    // `pending`: the pending invoice the payment was chosen for, if any.
    DetailledPaymentPage(ControllerRegistry& registry, std::optional<InvoicePending> pending,
                         QWidget* parent = nullptr);

    // The screen's keys, seen before the focused input: Escape, Delete, F3 and F6 to F11 do
    // nothing; F1 starts the payment again, F2 leaves it, F4 puts the largest amount on the
    // focused invoice (the first when none has the focus), F12 validates.
    KeyResult handleKey(const QKeyEvent& event);
    std::function<void()> actionForKey(int key);
    // DetailledPaymentFlow::validate: refuses while the turn is not exactly spread, starts the
    // next turn while the amount given is not covered, otherwise sends the payment. Sends
    // nothing while a submission waits; after a failed one, sends the same payment again.
    void validate();

    PaidAmoundInput* paidAmountInput() const { return m_paidAmount; }
    DetailledPaymentTypesList* paymentTypesList() const { return m_paymentTypes; }
    InvoicesToImpactList* invoicesList() const { return m_invoices; }
    ActionListDetailledPayment* actionList() const { return m_actions; }

Q_SIGNALS:
    // The screen is done (abandoned or paid): whoever stacked it takes it away.
    void closeRequested();

private:
    // Messages, dialogs and the end of the screen follow DetailledPaymentFlow.
    void _followFlow();
    QWidget* _headerCard();
    void _followHeader();
    void _restart();
    void _abandon();
    void _setMaxAmount();

    ControllerRegistry& m_registry;
    PaidAmoundInput* m_paidAmount = nullptr;
    DetailledPaymentTypesList* m_paymentTypes = nullptr;
    InvoicesToImpactList* m_invoices = nullptr;
    ActionListDetailledPayment* m_actions = nullptr;
    QLabel* m_client = nullptr;
    QLabel* m_invoiceToPay = nullptr;
    QLabel* m_totalDue = nullptr;
    QLabel* m_amountLeft = nullptr;
};
