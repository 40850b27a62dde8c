/*
 * Shows a calendar limited to a range of days and hands the chosen one to the callback given at
 * construction. Activating a day and pressing "OK" both lead to pick(), which runs the callback
 * before the dialog closes; "Annuler" goes to reject() and leaves the callback uncalled.
 */
#include "components/dialogs/date_picker_dialog.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

DatePickerDialog::DatePickerDialog(const QDate& initial, const QDate& first, const QDate& last, PickAction onPicked,
                                   QWidget* parent)
    : QDialog(parent), m_calendar(new QCalendarWidget(this)), m_onPicked(std::move(onPicked)) {
    setWindowTitle(QStringLiteral("Date d'échéance"));
    m_calendar->setLocale(QLocale(QLocale::French, QLocale::France));
    m_calendar->setFirstDayOfWeek(Qt::Monday);
    // The range is set before the selection, since the calendar moves a selected day outside its
    // range to the nearest bound.
    m_calendar->setDateRange(first, last);
    m_calendar->setSelectedDate(initial);
    connect(m_calendar, &QCalendarWidget::activated, this, &DatePickerDialog::pick);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &DatePickerDialog::pick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_calendar);
    layout->addWidget(buttons);
    m_calendar->setFocus();
}

void DatePickerDialog::pick() {
    // The callback must not be empty: calling an empty std::function throws.
    m_onPicked(m_calendar->selectedDate());
    accept();
}
