#include "services/unpaid_invoices_query.h"

UnpaidInvoicesQuery::UnpaidInvoicesQuery(const ApiService& api, QObject* parent) : QObject(parent), m_api(api) {}

void UnpaidInvoicesQuery::fetch(qint64 clientId, ApiDone<std::vector<Invoice>> onDone, ApiFailure onFailed) {
    cancel();
    m_current = new QObject(this);
    m_api.getUnPaidInvoicesByClient(m_current, clientId, std::move(onDone), std::move(onFailed));
}

void UnpaidInvoicesQuery::cancel() {
    delete m_current;
    m_current = nullptr;
}
