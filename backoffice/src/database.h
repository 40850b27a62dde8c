#pragma once

#include <QJsonValue>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <functional>

// A text column as JSON: its text, or null where the column is null.
inline QJsonValue textOrNull(const QVariant &value)
{
    return value.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(value.toString());
}

// One SQLite connection. Every statement is prepared with bound values: no request text
// ever becomes part of the SQL.
class Database
{
public:
    explicit Database(const QString &filePath);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Prepares, binds and executes; throws std::runtime_error when SQLite refuses.
    QSqlQuery run(const QString &sql, const QVariantList &values = {}) const;

    // Runs the first row's first column, or an invalid QVariant when there is no row.
    QVariant scalar(const QString &sql, const QVariantList &values = {}) const;

    // Runs work inside a transaction: committed when it returns, rolled back when it throws.
    void inTransaction(const std::function<void()> &work) const;

    // Drops every table and creates the empty schema.
    void recreateSchema() const;
    bool hasSchema() const;

private:
    QString m_connectionName;
};
