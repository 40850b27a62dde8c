#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

// The date texts the cash desk reads: "dd/MM/yyyy" for documents, year-first timestamps for
// creation times (so that sorting them as text sorts them in time) and ISO days in storage.
namespace dates {

inline QString frenchDate(const QDate &date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

inline QString timestamp(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

inline QString isoDay(const QDate &date)
{
    return date.toString(Qt::ISODate);
}

inline std::optional<QDate> parseFrenchDate(const QString &text)
{
    const QDate date = QDate::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!date.isValid())
        return std::nullopt;
    return date;
}

inline QDate lastDayOfMonth(const QDate &date)
{
    return QDate(date.year(), date.month(), date.daysInMonth());
}

}  // namespace dates
