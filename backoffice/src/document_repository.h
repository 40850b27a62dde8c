#pragma once

#include "document_lines.h"

#include <QJsonArray>
#include <QJsonObject>

#include <optional>

class Database;

// Orders, pending invoices and invoices as the cash desk reads them.
class DocumentRepository
{
public:
    explicit DocumentRepository(const Database &database);

    std::optional<QJsonObject> order(qint64 id) const;
    // Orders not yet invoiced: with no pending invoice, or with one that is still pending.
    QJsonArray waitingOrdersOf(qint64 clientId) const;

    std::optional<QJsonObject> pending(qint64 id) const;
    QJsonArray openPendingsOf(qint64 clientId) const;

    // Clients having waiting orders or open pending invoices, most recent work first.
    QList<qint64> clientsWithWaitingWork() const;

    std::optional<QJsonObject> invoice(qint64 id) const;
    // Invoices with an amount still due, oldest first.
    QJsonArray unpaidInvoicesOf(qint64 clientId) const;
    QJsonArray invoiceLines(qint64 invoiceId) const;

private:
    QList<QJsonObject> loadOrders(const QString &condition, const QVariantList &values) const;
    QList<QJsonObject> loadPendings(const QString &condition, const QVariantList &values) const;
    QList<QJsonObject> loadInvoices(const QString &condition, const QVariantList &values) const;

    const Database &m_database;
    DocumentLines m_lines;
};
