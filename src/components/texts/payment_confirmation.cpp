/*
 * Shows the payment that a flow reports as confirmed and hides itself when there is none. The
 * labels are created once with empty texts; each change of the flow then runs _redraw, which reads
 * the confirmation afresh and fills them.
 */
#include "components/texts/payment_confirmation.h"

#include "controllers/immediate_payment_flow.h"
#include "ui_kit/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Plain text format makes a value containing markup appear as typed instead of being rendered.
QLabel* plainLabel(const QString& text, QWidget* parent, bool bold = false) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    Theme::setText(*label, Theme::bodyTextPixelSize, bold);
    return label;
}

// A fixed text followed by a bold value, on one line.
QWidget* labelledValue(const QString& text, QLabel* value, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(plainLabel(text, row));
    // The label was created as a child of the whole widget; from here on the row owns it, so
    // hiding the row hides the value too.
    value->setParent(row);
    layout->addWidget(value);
    layout->addStretch(1);
    return row;
}

} // namespace

PaymentConfirmation::PaymentConfirmation(ImmediatePaymentFlow& flow, QWidget* parent)
    : QWidget(parent),
      m_flow(flow),
      m_amount(plainLabel(QString(), this, true)),
      m_date(plainLabel(QString(), this)),
      m_cashOverflow(plainLabel(QString(), this, true)) {
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    // Built in the body because members are initialized in declaration order, and this row is
    // declared before the label it wraps.
    m_cashOverflowRow = labelledValue(QStringLiteral("Espèces à rendre : "), m_cashOverflow, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(line);
    layout->addWidget(labelledValue(QStringLiteral("Paiement confirmé d'un montant de : "), m_amount, this));
    layout->addWidget(m_date);
    layout->addWidget(m_cashOverflowRow);
    connect(&flow, &Observable::changed, this, &PaymentConfirmation::_redraw);
    _redraw();
}

// Without a payment the old texts stay in the hidden labels; they are rewritten before the next
// confirmation is painted. The constructor calls this once, as the flow may already hold a
// confirmation that no signal will announce.
void PaymentConfirmation::_redraw() {
    const std::optional<Payment>& payment = m_flow.confirmation();
    setVisible(payment.has_value());
    if (!payment)
        return;
    m_amount->setText(payment->realAmount().text() + QStringLiteral(" €"));
    m_date->setText(QStringLiteral("le ") + payment->date.value_or(QString()));
    // An absent overflow counts as 0, which is shown.
    m_cashOverflow->setText(QStringLiteral(" ") + payment->cashOverflow.value_or(QStringLiteral("0"))
                            + QStringLiteral(" €"));
    m_cashOverflowRow->setVisible(payment->hasCashOverflow());
}
