#pragma once

#include "components/end_of_day/end_of_day_form.h"
#include "models/drawer_count.h"

#include <array>

class EndOfDaySheetController;
class QLabel;
class QLineEdit;
class RegisterDayFigures;

// The drawer counted by denomination: notes in the left column, coins in the right, one count
// per denomination with its line total, and under them the total counted, the cash the
// register expects and the difference, red when it is not zero. Up and Down move between the
// denominations (from the last note to the first coin), Enter moves to the next one and, after
// the last, ends the entry; digits only.
class DrawerCountForm final : public EndOfDayForm {
    Q_OBJECT
public:
    DrawerCountForm(EndOfDaySheetController& sheet, const RegisterDayFigures& figures, QWidget* parent = nullptr);

    void focusFirstEntry() override;

    QLineEdit* countInput(int index) const { return m_counts.at(index); }
    QLabel* lineTotalLabel(int index) const { return m_lineTotals.at(index); }
    QLabel* totalLabel() const { return m_total; }
    QLabel* expectedLabel() const { return m_expected; }
    QLabel* differenceLabel() const { return m_difference; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _moveTo(int index);
    void _showFigures();

    EndOfDaySheetController& m_sheet;
    const RegisterDayFigures& m_figures;
    std::array<QLineEdit*, DrawerCount::denominationCount> m_counts{};
    std::array<QLabel*, DrawerCount::denominationCount> m_lineTotals{};
    QLabel* m_total;
    QLabel* m_expected;
    QLabel* m_difference;
};
