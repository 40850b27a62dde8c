#include "components/inputs/solde_checkbox.h"

#include "controllers/payment_controller.h"
#include "core/number_text.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>

SoldeCheckbox::SoldeCheckbox(PaymentController& payments, double balance, double amountDue, QWidget* parent)
    : QWidget(parent),
      m_payments(payments),
      m_checkbox(new QCheckBox(QStringLiteral("Utiliser solde ? "), this)),
      m_soldeLeft(new QLabel(this)) {
    m_checkbox->setEnabled(balance > 0);
    m_checkbox->setFocusPolicy(Qt::ClickFocus);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_checkbox);
    layout->addWidget(m_soldeLeft);
    layout->addStretch(1);

    payments.updateCheckbox(false);
    payments.setSoldeLeft(balance);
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
    m_soldeLeft->setText(QStringLiteral("( ") + NumberText::fromDouble(m_payments.soldeLeft()) + QStringLiteral(" € )"));
}
