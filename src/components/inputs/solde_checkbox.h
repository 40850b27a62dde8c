#pragma once

#include "core/money.h"

#include <QWidget>

class PaymentController;
class QCheckBox;
class QLabel;

// "Utiliser solde ? ( <remaining balance> € )": offers the client's balance for the payment.
// Usable only while the balance is above 0. Ticking it takes from the balance as much as the
// amount due; the remaining balance is shown between the brackets.
class SoldeCheckbox final : public QWidget {
    Q_OBJECT
public:
    // `balance` is the client's balance, `amountDue` the amount due of the document being paid.
    // Shows the balance unused.
    SoldeCheckbox(PaymentController& payments, Money balance, Money amountDue, QWidget* parent = nullptr);

    QCheckBox* checkbox() const { return m_checkbox; }
    QLabel* soldeLeftLabel() const { return m_soldeLeft; }

private:
    void _redraw();

    PaymentController& m_payments;
    QCheckBox* m_checkbox;
    QLabel* m_soldeLeft;
};
