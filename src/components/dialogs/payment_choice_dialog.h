#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

class DelayedPaymentFlow;
class PaymentFocusController;
class QPushButton;

// "Veuillez sélectionner un type de règlement": the three ways of settling one invoice, side by
// side, and a red "Annuler" below them. The buttons carry the payment focus controller's
// handles; "Règlement immédiat" has the focus when the dialog opens. Every key-down of F1 to
// F12 is consumed, so the main window's commands cannot run under it; Escape or "Annuler"
// closes it. While the server converts the pending invoice for a later payment
// (DelayedPaymentFlow) the buttons are disabled and the dialog stays open.
class PaymentChoiceDialog final : public QDialog {
    Q_OBJECT
public:
    static inline const QString immediateText = QStringLiteral("Règlement immédiat");
    static inline const QString detailledText = QStringLiteral("Règlement détaillé");
    static inline const QString delayedText = QStringLiteral("Règlement ultérieur");

    // "sélectionner" is written with e followed by a combining acute accent (U+0301); the other
    // accented letters are single characters. Ends with "Oui" or "Non".
    static QString titleText(bool allowedCredit);

    // "Règlement ultérieur" is offered only when `allowedCredit` is true.
    PaymentChoiceDialog(PaymentFocusController& focus, DelayedPaymentFlow& delayedPayment, bool allowedCredit,
                        QWidget* parent);

    QPushButton* immediateButton() const { return m_immediateButton; }
    QPushButton* detailledButton() const { return m_detailledButton; }
    // Null when later payment is not offered.
    QPushButton* delayedButton() const { return m_delayedButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void _followConversion();

    DelayedPaymentFlow& m_delayedPayment;
    QPushButton* m_immediateButton;
    QPushButton* m_detailledButton;
    QPushButton* m_delayedButton = nullptr;
    QPushButton* m_cancelButton;
    bool m_waiting = false; // as last drawn
    QPointer<QWidget> m_focusedBeforeWaiting;
};
