#pragma once

#include <QDate>
#include <QDialog>

#include <functional>

class QCalendarWidget;

// A French calendar to pick one day between two dates. "OK", a double click or Enter on a
// day hands the day over and closes; "Annuler" and Escape close without a change.
class DatePickerDialog final : public QDialog {
    Q_OBJECT
public:
    using PickAction = std::function<void(const QDate& day)>;

    DatePickerDialog(const QDate& initial, const QDate& first, const QDate& last, PickAction onPicked,
                     QWidget* parent);

    QCalendarWidget* calendar() const { return m_calendar; }

private:
    void pick();

    QCalendarWidget* m_calendar;
    PickAction m_onPicked;
};
