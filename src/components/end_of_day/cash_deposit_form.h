#pragma once

#include "components/end_of_day/end_of_day_form.h"

class EndOfDaySheetController;
class QLabel;
class QLineEdit;

// The cash deposit built from the counted drawer: the cash counted, the float the cashier keeps
// in the drawer (typed, "." or ","), and the amount taken to the bank. A float that is not an
// amount, or more than the cash counted, cannot be saved.
class CashDepositForm final : public EndOfDayForm {
    Q_OBJECT
public:
    explicit CashDepositForm(EndOfDaySheetController& sheet, QWidget* parent = nullptr);

    QString refusal() const override;
    void focusFirstEntry() override;

    QLineEdit* floatInput() const { return m_float; }
    QLabel* countedLabel() const { return m_counted; }
    QLabel* depositLabel() const { return m_deposit; }
    QLabel* errorLabel() const { return m_error; }

private:
    void _show();

    EndOfDaySheetController& m_sheet;
    QLabel* m_counted;
    QLineEdit* m_float;
    QLabel* m_error;
    QLabel* m_deposit;
};
