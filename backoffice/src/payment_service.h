#pragma once

#include "catalogue_repository.h"
#include "client_repository.h"
#include "clock.h"
#include "sales_service.h"

#include <QJsonObject>
#include <QJsonValue>

#include <optional>

class Database;

// Records a payment spread over a client's invoices and pending invoices.
//
// Lines are applied in the order received. Each lowers its document's remaining amount by at
// most what is still due; what a cash line gives beyond that is cash to hand back, what another
// method gives beyond it is kept as the client's credit (balance). A pending invoice that is
// paid is first turned into an invoice. A document already settled when the payment arrives is
// refused. All of it happens in one transaction, or not at all.
class PaymentService
{
public:
    PaymentService(const Database &database, Clock clock);

    // Body: {"clientId", "paymentLines": [{"invoicePendingId", "invoiceId", "payment_method_id",
    // "payment_amount"}]}. Returns the new payment's id.
    qint64 pay(const QJsonValue &body) const;

    std::optional<QJsonObject> payment(qint64 id) const;

private:
    struct Line
    {
        qint64 methodId = 0;
        PaymentKind kind = PaymentKind::Cash;
        qint64 amount = 0;
        std::optional<qint64> invoiceId;
        std::optional<qint64> pendingId;
    };

    QList<Line> readLines(const QJsonValue &lines) const;
    // The line's amount in cents: 422 unless written to the cent and positive, 400 beyond the limit.
    static qint64 amountOf(const QJsonValue &amount, int position);
    qint64 invoiceToPay(const Line &line, qint64 clientId) const;

    const Database &m_database;
    Clock m_clock;
    ClientRepository m_clients;
    CatalogueRepository m_catalogue;
    SalesService m_sales;
};
