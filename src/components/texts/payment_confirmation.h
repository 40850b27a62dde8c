#pragma once

#include <QWidget>

class ImmediatePaymentFlow;
class QLabel;

// The payment the server confirmed, under a line: its real amount, its date and, unless the
// server says it is negative, the cash to hand back. Nothing while no payment is confirmed.
class PaymentConfirmation final : public QWidget {
    Q_OBJECT
public:
    explicit PaymentConfirmation(ImmediatePaymentFlow& flow, QWidget* parent = nullptr);

    QLabel* amountLabel() const { return m_amount; }
    QLabel* dateLabel() const { return m_date; }
    // Shown only with cash to hand back (zero included).
    QWidget* cashOverflowRow() const { return m_cashOverflowRow; }
    QLabel* cashOverflowLabel() const { return m_cashOverflow; }

private:
    void _redraw();

    ImmediatePaymentFlow& m_flow;
    QLabel* m_amount;
    QLabel* m_date;
    QWidget* m_cashOverflowRow;
    QLabel* m_cashOverflow;
};
