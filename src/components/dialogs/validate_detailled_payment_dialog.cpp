/*
 * Shows how much of the payment is still to be spread and offers to pass it on as a deposit or to
 * go back. The controllers come from the registry: the payment one gives the amount and takes the
 * deposit, the focus one holds the focus of both buttons. The deposit is tried only on a click,
 * and its errors go to the parent.
 */
#include "components/dialogs/validate_detailled_payment_dialog.h"

#include "controllers/detailled_payment_controller.h"
#include "controllers/detailled_payment_focus_controller.h"
#include "core/app_error.h"
#include "core/controller_registry.h"
#include "gui/screen_services/snack_bar_service.h"
#include "ui_kit/bindings.h"
#include "ui_kit/theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ValidateDetailledPaymentDialog::ValidateDetailledPaymentDialog(ControllerRegistry& registry, QWidget* parent)
    : QDialog(parent), m_registry(registry),
      m_credit(new QPushButton(QStringLiteral("Passer en crédit client"), this)),
      m_cancel(new QPushButton(QStringLiteral("Annuler"), this)) {
    setObjectName(QStringLiteral("validateDetailledPaymentDialog"));
    setWindowTitle(titleText);
    setModal(true);
    auto& payment = registry.get<DetailledPaymentController>();
    auto& focus = registry.get<DetailledPaymentFocusController>();
    auto* title = new QLabel(titleText, this);
    Theme::setText(*title, Theme::titlePixelSize);
    // The amount is read once, here; the label does not follow later changes of the payment.
    auto* text = new QLabel(QStringLiteral("Il vous reste ") + payment.valueLeftToDispatch() + QStringLiteral(" € à imputer"), this);
    text->setObjectName(QStringLiteral("leftToDispatchText"));
    m_credit->setObjectName(QStringLiteral("creditButton"));
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    bindFocus(focus.creditButtonFocus(), *m_credit);
    bindFocus(focus.cancelButtonFocus(), *m_cancel);
    connect(m_credit, &QPushButton::clicked, this, &ValidateDetailledPaymentDialog::_passToCredit);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_credit);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(text);
    layout->addLayout(buttons);
    focus.creditButtonFocus().requestFocus();
}

// Tries the deposit, then closes whatever came of it. Messages are shown on the parent because
// this dialog is gone from the screen right after.
void ValidateDetailledPaymentDialog::_passToCredit() {
    auto& payment = m_registry.get<DetailledPaymentController>();
    try {
        // A false result means that no invoice could take the rest; the amount is read again for
        // the message, after the attempt.
        if (!payment.addDeposit())
            SnackBarService::showError(parentWidget(), QStringLiteral("Aucune facture ne peut recevoir les ") +
                                                           payment.valueLeftToDispatch() +
                                                           QStringLiteral(" € restants"));
    } catch (const AppError& error) {
        SnackBarService::showError(parentWidget(), error);
    }
    // Reached after a success, a refusal and an AppError alike, so an accepted result does not
    // prove that the rest was placed.
    accept();
}
