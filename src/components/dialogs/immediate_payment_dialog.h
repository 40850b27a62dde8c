#pragma once

#include "models/document_to_pay.h"

#include <QDialog>

class AppController;
class ControllerRegistry;
class ImmediatePaymentMethod;
class PaymentController;
class PaymentFocusController;
class QLabel;
class QPushButton;
class QStackedWidget;

// "Règlement immédiat": takes payment of one document at once, spread over the payment types
// the server offers. F1 quits (the invoice entry starts afresh), F4 gives the whole amount due
// to the focused type, F12 submits and, once the payment is confirmed, quits. Escape only
// closes it. While a payment waits for the server it cannot be closed and sends nothing more.
// Owns a message bar of its own, so that its messages show over it.
class ImmediatePaymentDialog : public QDialog {
    Q_OBJECT
public:
    static inline const QString noPaymentTypeText =
        QStringLiteral("Aucun moyen de paiement n'est propos\u00e9 par le serveur.");

    ImmediatePaymentDialog(ControllerRegistry& registry, DocumentToPay document, QWidget* parent);

    // The amount due as received, and followed by " €" as the title shows it.
    QString _ttcAmount() const { return m_document.amountDue(); }
    QString _ttcAmountForCurrentInvoice() const { return _ttcAmount() + QStringLiteral(" €"); }

    // Null until the payment types have arrived (and when none came).
    ImmediatePaymentMethod* paymentMethods() const { return m_paymentMethods; }
    QLabel* amountDueLabel() const { return m_amountDue; }
    QLabel* emptyListNotice() const { return m_emptyListNotice; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    QPushButton* maxAmountButton() const { return m_maxAmountButton; }
    QPushButton* submitButton() const { return m_submitButton; }
    bool isLoadingPaymentTypes() const;

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void _loadPaymentTypes();
    void _submitPayment();
    void _quitDialog();
    void _toMaxAmount();
    void _redraw();

    ControllerRegistry& m_registry;
    AppController& m_app;
    PaymentController& m_payments;
    PaymentFocusController& m_focus;
    const DocumentToPay m_document;
    QLabel* m_amountDue;
    QStackedWidget* m_content;
    QWidget* m_typesPage;
    QLabel* m_emptyListNotice;
    ImmediatePaymentMethod* m_paymentMethods = nullptr;
    QPushButton* m_cancelButton;
    QPushButton* m_maxAmountButton;
    QPushButton* m_submitButton;
};
