#pragma once

#include "components/end_of_day/end_of_day_form.h"

#include <array>

class EndOfDaySheetController;
class QLabel;
class QLineEdit;
class QTableWidget;
class RegisterDayFigures;

// The cheques of the day for the bank deposit: a line to type one (number, bank, drawer,
// amount; Enter moves on, Enter in the amount adds the cheque and starts the next), the list
// of those added (Delete removes the chosen one), their count and total beside the register's
// cheque takings and the difference, red when not zero.
class ChequeListForm final : public EndOfDayForm {
    Q_OBJECT
public:
    ChequeListForm(EndOfDaySheetController& sheet, const RegisterDayFigures& figures, QWidget* parent = nullptr);

    bool hasPendingEntry() const override;
    void focusFirstEntry() override;

    QLineEdit* entryInput(int column) const { return m_entry.at(column); }
    QTableWidget* list() const { return m_list; }
    QLabel* errorLabel() const { return m_error; }
    QLabel* countLabel() const { return m_count; }
    QLabel* totalLabel() const { return m_total; }
    QLabel* takingsLabel() const { return m_takings; }
    QLabel* differenceLabel() const { return m_difference; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static constexpr int amountColumn = 3;

    void _addTypedCheque();
    void _showCheques();

    EndOfDaySheetController& m_sheet;
    const RegisterDayFigures& m_figures;
    std::array<QLineEdit*, 4> m_entry{};
    QTableWidget* m_list;
    QLabel* m_error;
    QLabel* m_count;
    QLabel* m_total;
    QLabel* m_takings;
    QLabel* m_difference;
};
