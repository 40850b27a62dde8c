#pragma once

#include "controllers/payment_controller.h"

#include <QWidget>

#include <vector>

class PaymentFocusController;
class QCheckBox;
class QLabel;
class QLineEdit;

// The payment type rows of the immediate payment dialog, in the server's order: a checkbox
// ticked while the type is in use, the amount input (hint "0.00", suffix "€") and the type's
// name in lower case. Typing an amount puts a type in use and erasing it takes it out
// (PaymentController follows the amounts); unticking takes it out of use and empties its
// amount. Up and Down move between the inputs, without wrapping; Tab goes from an amount to
// its checkbox, where Space unticks it. A text that is not an amount says why under its input.
class ImmediatePaymentMethod final : public QWidget {
    Q_OBJECT
public:
    ImmediatePaymentMethod(const std::vector<PaymentTypePtr>& types, PaymentController& payments,
                           PaymentFocusController& focus, QWidget* parent = nullptr);

    struct Row {
        PaymentTypePtr type;
        QCheckBox* used;
        QLineEdit* amount;
        QLabel* name;
        QLabel* invalidAmount;
    };
    const std::vector<Row>& rows() const { return m_rows; }

    // Read-only amounts and unusable checkboxes while the amounts must stay as they are.
    void setEditable(bool editable);

private:
    void _followUsedTypes();

    PaymentController& m_payments;
    std::vector<Row> m_rows;
};
