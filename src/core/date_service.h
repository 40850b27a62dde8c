#pragma once

#include <QDate>
#include <QString>

#include <optional>

// Calendar helpers for the screens. All dates are local dates; the operations that depend on
// today take it as a parameter so that callers and tests can pin it.
namespace DateService {

// "dd/MM/yyyy": day and month with two digits, the year as a plain number (01/03/2025).
// An invalid date gives an empty text.
QString getFormattedDate(const QDate& date);

// The last day of the month of `today`: 29/02/2024 in a leap February, 31/12 in December.
QDate lastDayOfMonth(const QDate& today = QDate::currentDate());

// getFormattedDate of lastDayOfMonth: the default due date of a new invoice.
QString formattedLastDayOfMonth(const QDate& today = QDate::currentDate());

// 31 December of the year of `today`.
QDate lastDayOfYear(const QDate& today = QDate::currentDate());

// ISO 8601 week number (weeks start on Monday; week 1 holds the year's first Thursday).
int isoWeekNumber(const QDate& date = QDate::currentDate());

// Strict reading of "dd/MM/yyyy" (two-digit day and month, four-digit year, "/" between them);
// absent on any other text or on a date that does not exist (31/02/2025).
std::optional<QDate> parseDate(const QString& text);

} // namespace DateService
