/*
 * Writes and reads dates as day/month/year and finds month and year ends; each function works only
 * from its argument and does not read the clock.
 */
#include "core/date_service.h"

#include <QRegularExpression>

namespace DateService {

QString getFormattedDate(const QDate& date) {
    if (!date.isValid())
        return {};
    // Day and month are padded to two digits: 5 March 2024 gives 05/03/2024.
    return QStringLiteral("%1/%2/%3")
        .arg(date.day(), 2, 10, QChar(u'0'))
        .arg(date.month(), 2, 10, QChar(u'0'))
        .arg(date.year());
}

QDate lastDayOfMonth(const QDate& today) {
    // Leap years are followed: any day of February 2024 gives the 29th.
    return QDate(today.year(), today.month(), today.daysInMonth());
}

QString formattedLastDayOfMonth(const QDate& today) {
    return getFormattedDate(lastDayOfMonth(today));
}

QDate lastDayOfYear(const QDate& today) {
    return QDate(today.year(), 12, 31);
}

int isoWeekNumber(const QDate& date) {
    // Early January can belong to the previous year's last week: 1 January 2021 gives 53.
    return date.weekNumber();
}

std::optional<QDate> parseDate(const QString& text) {
    // ASCII digits only, exact widths, nothing before or after (not even a final line break).
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("([0-9]{2})/([0-9]{2})/([0-9]{4})")));
    const auto match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QDate date(match.captured(3).toInt(), match.captured(2).toInt(), match.captured(1).toInt());
    // The pattern checks only the digits' layout; 31/02/2024 matches it and is refused here.
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace DateService
