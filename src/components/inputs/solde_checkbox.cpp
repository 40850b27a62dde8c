/*
 * Offers the client's balance through a checkbox and shows what is left of it. Clicks go to the
 * payment controller, and its changed signal redraws both the tick and the amount from its state.
 */
#include "components/inputs/solde_checkbox.h"

#include "controllers/payment_controller.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>

SoldeCheckbox::SoldeCheckbox(PaymentController& payments, Money balance, Money amountDue, QWidget* parent)
    : QWidget(parent),
      m_payments(payments),
      m_checkbox(new QCheckBox(QStringLiteral("Utiliser solde ? "), this)),
      m_soldeLeft(new QLabel(this)) {
    m_checkbox->setEnabled(balance.isPositive());
    // Tab passes over the checkbox; a click can still focus it.
    m_checkbox->setFocusPolicy(Qt::ClickFocus);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_checkbox);
    layout->addWidget(m_soldeLeft);
    layout->addStretch(1);

    // The controller is reset before the first _redraw, which reads its state.
    payments.updateCheckbox(false);
    payments.setSoldeLeft(balance);
    // Both amounts are copied here, so later ticks use the values given at construction.
    connect(m_checkbox, &QCheckBox::clicked, this, [&payments, balance, amountDue](bool ticked) {
        payments.updateCheckbox(ticked);
        if (ticked)
            payments.addSolde(balance, amountDue);
        else
            payments.removeSolde();
    });
    connect(&payments, &Observable::changed, this, &SoldeCheckbox::_redraw);
    _redraw();
}

void SoldeCheckbox::_redraw() {
    if (m_checkbox->isChecked() != m_payments.useSolde())
        m_checkbox->setChecked(m_payments.useSolde());
    m_soldeLeft->setText(QStringLiteral("( ") + m_payments.soldeLeft().text() + QStringLiteral(" € )"));
}
