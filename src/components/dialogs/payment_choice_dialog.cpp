/*
 * Offers the ways of paying and locks itself while DelayedPaymentFlow converts. Each change of the
 * flow runs _followConversion, which compares the flow with m_waiting, the state last drawn, and
 * switches the buttons only when they differ. reject asks the flow itself, so the dialog cannot be
 * dismissed during a conversion. Of the buttons, only "Annuler" is connected to a result here; the
 * others are bound to focus handles and reachable through the accessors.
 */
#include "components/dialogs/payment_choice_dialog.h"

#include "controllers/delayed_payment_flow.h"
#include "controllers/payment_focus_controller.h"
#include "ui_kit/bindings.h"
#include "ui_kit/theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QString PaymentChoiceDialog::titleText(bool allowedCredit) {
    return QStringLiteral("Veuillez se\u0301lectionner un type de r\u00e8glement - cr\u00e9dit autoris\u00e9 : ")
        + (allowedCredit ? QStringLiteral("Oui") : QStringLiteral("Non"));
}

PaymentChoiceDialog::PaymentChoiceDialog(PaymentFocusController& focus, DelayedPaymentFlow& delayedPayment,
                                         bool allowedCredit, QWidget* parent)
    : QDialog(parent),
      m_delayedPayment(delayedPayment),
      m_immediateButton(new QPushButton(immediateText, this)),
      m_detailledButton(new QPushButton(detailledText, this)),
      m_cancelButton(Theme::coloredButton(QStringLiteral("Annuler"), Theme::error(), this)) {
    setWindowTitle(titleText(allowedCredit));
    auto* title = new QLabel(windowTitle(), this);
    title->setObjectName(QStringLiteral("paymentChoiceTitle"));
    Theme::setText(*title, Theme::titlePixelSize);

    auto* choices = new QHBoxLayout;
    choices->addWidget(m_immediateButton);
    choices->addWidget(m_detailledButton);
    // Without credit the button is never created and m_delayedButton stays null, so each later use
    // has to test it.
    if (allowedCredit) {
        m_delayedButton = new QPushButton(delayedText, this);
        choices->addWidget(m_delayedButton);
    }
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    actions->addWidget(m_cancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addSpacing(20);
    layout->addLayout(choices);
    layout->addSpacing(20);
    layout->addLayout(actions);

    // Enter, like Space, presses the focused button: each one is the dialog's default while it
    // has the focus.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        // findChildren also returns "Annuler" and, when offered, the later payment button, so this
        // loop must come after the creation of them all.
        button->setAutoDefault(true);
        button->setFocusPolicy(Qt::StrongFocus);
    }
    bindFocus(focus.immediatePaymentFocus, *m_immediateButton);
    bindFocus(focus.detailledPaymentFocus, *m_detailledButton);
    if (m_delayedButton)
        bindFocus(focus.delayedPaymentFocus, *m_delayedButton);
    // A step made towards a button that an earlier dialog did not offer is forgotten.
    focus.delayedPaymentFocus.unfocus();
    focus.immediatePaymentFocus.requestFocus();
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(&delayedPayment, &Observable::changed, this, &PaymentChoiceDialog::_followConversion);
    // The flow may already be converting when the dialog is built, and no change would announce
    // it.
    _followConversion();
}

void PaymentChoiceDialog::_followConversion() {
    const bool waiting = m_delayedPayment.converting();
    // The flow may signal a change that leaves converting() as it was. Without this return, a
    // second signal during the wait would overwrite the remembered focus after the buttons were
    // disabled.
    if (waiting == m_waiting)
        return;
    // Read before the loop below, since a disabled button loses the focus. The QPointer turns null
    // if the widget is destroyed meanwhile, and no focus is restored then.
    if (waiting)
        m_focusedBeforeWaiting = focusWidget();
    m_waiting = waiting;
    for (QPushButton* button : {m_immediateButton, m_detailledButton, m_delayedButton, m_cancelButton}) {
        if (button)
            button->setEnabled(!waiting);
    }
    // Disabling took the focus away; the cashier goes on where he was.
    if (!waiting && m_focusedBeforeWaiting)
        m_focusedBeforeWaiting->setFocus(Qt::OtherFocusReason);
}

// Escape, "Annuler" and closing the window all arrive here, so one test holds the dialog open for
// each of them.
void PaymentChoiceDialog::reject() {
    // The outcome of the request on its way must reach the cashier; the request has a time-out.
    if (!m_delayedPayment.converting())
        QDialog::reject();
}

void PaymentChoiceDialog::keyPressEvent(QKeyEvent* event) {
    // Qt numbers the function keys consecutively, so the range covers all twelve; other keys,
    // Escape among them, keep QDialog's behaviour.
    if (event->key() >= Qt::Key_F1 && event->key() <= Qt::Key_F12) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
