#pragma once

#include "api/api_service.h"
#include "models/invoice.h"

#include <QObject>

#include <vector>

// The client's unpaid invoices, asked for again each time the card that shows them is drawn.
// Only the latest query answers: asking again, or cancelling, drops the answer of the query
// still on its way, so an earlier client's invoices can never replace a later one's.
class UnpaidInvoicesQuery final : public QObject {
    Q_OBJECT
public:
    UnpaidInvoicesQuery(const ApiService& api, QObject* parent = nullptr);

    void fetch(qint64 clientId, ApiDone<std::vector<Invoice>> onDone, ApiFailure onFailed);
    void cancel();

private:
    const ApiService& m_api;
    // The context of the query on its way; destroyed, it drops that query's answer.
    QObject* m_current = nullptr;
};
