#pragma once

#include "pricing.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

#include <optional>

class Database;

// What a document copies from its client.
struct ClientFacts
{
    qint64 id = 0;
    QString code;
    QString name;
    QString siret;
    QString address;
    QString zipCode;
    QString city;
    int paymentDays = 30;
};

// A client to add; the rebate is optional.
struct NewClient
{
    QString code;
    QString name;
    QString city;
    QString email;
    QString siret;
    QString address;
    QString phone;
    QString zipCode;
    QString balance;
    bool allowedCredit = false;
    int paymentDays = 30;
    std::optional<qint64> rebateId;
};

// Clients with their stores and rebate, as the cash desk reads them.
class ClientRepository
{
public:
    explicit ClientRepository(const Database &database);

    std::optional<QJsonObject> find(qint64 id) const;
    // The clients whose code, name or city holds the words of the query, by code, at most
    // searchLimit of them; a query equal to a client code gives that client alone.
    QJsonArray search(const QString &query) const;
    // Adds the client with its search text; returns its id.
    qint64 addClient(const NewClient &client) const;
    // The clients with the given ids, in that order, each as find() gives it.
    QList<QJsonObject> findMany(const QList<qint64> &ids) const;

    std::optional<ClientFacts> facts(qint64 id) const;
    std::optional<RebateRates> rebateRates(qint64 clientId) const;
    // Refused (400) when the balance would pass the largest amount; a stored balance that cannot
    // be read fails the request rather than count as 0.
    void addToBalance(qint64 clientId, qint64 cents) const;

    static constexpr int searchLimit = 100;

private:
    // The clients meeting `condition`, by code; `tail` follows the ordering (a LIMIT).
    QList<QJsonObject> load(const QString &condition, const QVariantList &values, const QString &tail = {}) const;
    // The stores of each of these clients, by client id (a client without stores is absent).
    QHash<qint64, QJsonArray> storesOf(const QList<qint64> &clientIds) const;
    std::optional<QJsonObject> rebateJson(qint64 rebateId) const;

    const Database &m_database;
};
