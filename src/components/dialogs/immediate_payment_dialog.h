#pragma once

#include "models/document_to_pay.h"

#include <QDialog>

class AppController;
class ControllerRegistry;
class ImmediatePaymentFlow;
class ImmediatePaymentMethod;
class PaymentController;
class PaymentFocusController;
class QLabel;
class QPushButton;
class QStackedWidget;

// "Règlement immédiat": takes payment of one document at once, spread over the payment types
// the server offers. Draws ImmediatePaymentFlow, which it opens for the document, and forwards
// the keys to it: F1 quits (the invoice entry starts afresh, once the cashier agreed to drop its
// lines when the payment was not confirmed), F4 gives the focused type what is
// left of the amount due, F12 submits and, once the payment is confirmed, quits. Escape only
// closes it. While a payment waits for the server it cannot be closed. Owns a message bar of
// its own, so that its messages show over it.
class ImmediatePaymentDialog final : public QDialog {
    Q_OBJECT
public:
    static inline const QString noPaymentTypeText =
        QStringLiteral("Aucun moyen de paiement n'est propos\u00e9 par le serveur.");

    ImmediatePaymentDialog(ControllerRegistry& registry, DocumentToPay document, QWidget* parent);

    // The amount due as received, and followed by " €" as the title shows it.
    QString ttcAmount() const { return m_document.amountDue(); }
    QString ttcAmountForCurrentInvoice() const { return ttcAmount() + QStringLiteral(" €"); }

    // Null until the payment types have arrived (and when none came).
    ImmediatePaymentMethod* paymentMethods() const { return m_paymentMethods; }
    QLabel* amountDueLabel() const { return m_amountDue; }
    QLabel* emptyListNotice() const { return m_emptyListNotice; }
    // Says why the amounts cannot change while the outcome of the payment sent is unknown.
    QLabel* inDoubtNotice() const { return m_inDoubtNotice; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    QPushButton* maxAmountButton() const { return m_maxAmountButton; }
    QPushButton* submitButton() const { return m_submitButton; }
    bool isLoadingPaymentTypes() const;

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void _showPaymentTypes();
    void _submitPayment();
    void _quitDialog();
    void _startNewInvoice();
    void _toMaxAmount();
    void _redraw();

    ControllerRegistry& m_registry;
    ImmediatePaymentFlow& m_flow;
    PaymentController& m_payments;
    PaymentFocusController& m_focus;
    const DocumentToPay m_document;
    QLabel* m_amountDue;
    QStackedWidget* m_content;
    QWidget* m_typesPage;
    QLabel* m_emptyListNotice;
    QLabel* m_inDoubtNotice;
    ImmediatePaymentMethod* m_paymentMethods = nullptr;
    QPushButton* m_cancelButton;
    QPushButton* m_maxAmountButton;
    QPushButton* m_submitButton;
};
