#pragma once

#include "catalogue_repository.h"
#include "client_repository.h"
#include "clock.h"
#include "document_lines.h"

#include <QJsonValue>

class Database;

// The sales cycle: pending invoices saved from the cash desk or made from an order, and
// pending invoices turned into numbered invoices. Every change runs in one transaction.
class SalesService
{
public:
    SalesService(const Database &database, Clock clock);

    // Body: {"client_id", "items": [{"articleId", "quantity", "articleUnitPrice"}], "order_id",
    // "comment", "due_date"}. Returns the new pending invoice's id.
    qint64 createPending(const QJsonValue &body) const;
    void updatePending(qint64 pendingId, const QJsonValue &body) const;

    // The pending invoice made from the order; asking again gives the same one.
    qint64 pendingFromOrder(qint64 orderId) const;
    // The invoice made from the pending invoice; asking again gives the same one.
    qint64 invoiceFromPending(qint64 pendingId) const;
    // The same, for a caller that already holds a transaction.
    qint64 invoiceFromPendingInTransaction(qint64 pendingId) const;

private:
    struct OrderRequest
    {
        qint64 clientId = 0;
        QList<NewLine> lines;
        QString comment;
        QString dueDate;
    };

    OrderRequest readOrderRequest(const QJsonValue &body) const;

    const Database &m_database;
    Clock m_clock;
    ClientRepository m_clients;
    CatalogueRepository m_catalogue;
    DocumentLines m_lines;
};
