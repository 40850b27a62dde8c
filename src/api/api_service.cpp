#include "api/api_service.h"

#include "core/env.h"
#include "core/key_value_store.h"

namespace {
std::chrono::milliseconds requestTimeout{15000};
} // namespace

ApiService::ApiService() {
    if (!Env::isLoaded())
        throw AppError(QStringLiteral("L'environnement n'est pas initialisé"));
    auto url = Env::value(QStringLiteral("APP_FACTURATION_URL"));
    if (!url)
        throw AppError(QStringLiteral("APP_FACTURATION_URL manquant dans le fichier d'environnement"));
    m_appFacturationUrl = *url;
}

QString ApiService::token() { return KeyValueStore::instance().value(QStringLiteral("token")).value_or(QString()); }

void ApiService::setTimeout(std::chrono::milliseconds timeout) { requestTimeout = timeout; }

std::chrono::milliseconds ApiService::timeout() { return requestTimeout; }

void ApiService::login(QObject* context, const QString& username, const QString& password, std::function<void()> onDone, ApiFailure onFailed) const {}

void ApiService::getClient(QObject* context, qint64 id, ApiDone<std::optional<Client>> onDone, ApiFailure onFailed) const {}

void ApiService::getClients(QObject* context, const QString& q, ApiDone<std::vector<Client>> onDone, ApiFailure onFailed) const {}

void ApiService::getArticles(QObject* context, const QString& q, ApiDone<std::vector<Article>> onDone, ApiFailure onFailed) const {}

void ApiService::getArticle(QObject* context, qint64 id, ApiDone<std::optional<Article>> onDone, ApiFailure onFailed) const {}

void ApiService::getArticleByEan(QObject* context, const QString& code, ApiDone<std::optional<Article>> onDone, ApiFailure onFailed) const {}

void ApiService::getVats(QObject* context, ApiDone<std::vector<Vat>> onDone, ApiFailure onFailed) const {}

void ApiService::getPaymentTypes(QObject* context, ApiDone<std::vector<PaymentType>> onDone, ApiFailure onFailed) const {}

void ApiService::getOrdersByClient(QObject* context, qint64 clientId, ApiDone<std::vector<Order>> onDone, ApiFailure onFailed) const {}

void ApiService::getOrdersAndPendingsGroupedByClient(QObject* context, const QString& q, ApiDone<std::vector<Client>> onDone, ApiFailure onFailed) const {}

void ApiService::invoicePendingById(QObject* context, qint64 id, ApiDone<InvoicePending> onDone, ApiFailure onFailed) const {}

void ApiService::invoicePendingFromOrder(QObject* context, qint64 orderId, ApiDone<InvoicePending> onDone, ApiFailure onFailed) const {}

void ApiService::createInvoicePending(QObject* context, const OrderDTO& dto, ApiDone<InvoicePending> onDone, ApiFailure onFailed) const {}

void ApiService::updateInvoicePending(QObject* context, const OrderDTO& dto, qint64 id, ApiDone<InvoicePending> onDone, ApiFailure onFailed) const {}

void ApiService::invoiceFromInvoicePending(QObject* context, qint64 id, ApiDone<Invoice> onDone, ApiFailure onFailed) const {}

void ApiService::getUnPaidInvoicesByClient(QObject* context, qint64 clientId, ApiDone<std::vector<Invoice>> onDone, ApiFailure onFailed) const {}

void ApiService::downloadPdf(QObject* context, qint64 invoiceId, ApiDone<QByteArray> onDone, ApiFailure onFailed) const {}

void ApiService::newPayment(QObject* context, const PaymentDTO& dto, ApiDone<Payment> onDone, ApiFailure onFailed) const {}

void ApiService::getCashRegister(QObject* context, ApiDone<CashRegister> onDone, ApiFailure onFailed) const {}

void ApiService::getCurrentCashRegisterLines(QObject* context, ApiDone<std::vector<CashRegisterLine>> onDone, ApiFailure onFailed) const {}

void ApiService::getCosts(QObject* context, ApiDone<std::vector<Cost>> onDone, ApiFailure onFailed) const {}

void ApiService::updateCosts(QObject* context, const std::vector<Cost>& costs, std::function<void()> onDone, ApiFailure onFailed) const {}
