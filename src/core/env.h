#pragma once

#include <QHash>
#include <QString>
#include <optional>

// The environment file (.env) installed beside the program, read once at start-up and handed
// to the controller registry. Lines are KEY=VALUE; blank lines and lines starting with '#' are
// skipped, and a value wrapped in matching single or double quotes loses its quotes.
class Env final {
public:
    static inline const QString backOfficeUrlKey = QStringLiteral("APP_FACTURATION_URL");

    // An empty table: the program's requests then have no server to go to.
    Env() = default;
    explicit Env(QHash<QString, QString> entries) : m_entries(std::move(entries)) {}

    // The file checked for start-up: throws AppError when it is missing, unreadable, holds no
    // entry or names no back-office server (or an empty one).
    static Env load(const QString& path);
    // The same checks on a text already read.
    static Env fromText(const QString& text);

    std::optional<QString> value(const QString& key) const;
    // The back-office base URL, empty when the table has none.
    QString backOfficeUrl() const { return value(backOfficeUrlKey).value_or(QString()); }

    static QHash<QString, QString> parse(const QString& text);

private:
    QHash<QString, QString> m_entries;
};
