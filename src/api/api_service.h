#pragma once

#include "api/http_transport.h"
#include "api/submission_key.h"
#include "core/app_error.h"

#include <QByteArray>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

class ControllerRegistry;
class QObject;
class QUrl;
class TokenController;
struct Client;
struct Article;
struct Vat;
struct PaymentType;
struct Order;
struct InvoicePending;
struct Invoice;
struct OrderDTO;
struct Payment;
struct PaymentDTO;
struct CashRegister;
struct CashRegisterLine;
struct Cost;

using ApiFailure = std::function<void(const AppError&)>;
template <typename T> using ApiDone = std::function<void(T)>;

// The program's only way to the back-office server. Every operation sends one request and
// answers later on the user-interface thread through exactly one of its two callbacks:
// onDone with the result, or onFailed with the error (transport failure, time-out, answer
// that is not JSON, record that cannot be read, error status). When `context` is destroyed
// before the answer arrives, neither callback runs. The controller registry holds the one
// instance of the program: it keeps the connections to the server, sends the token that
// TokenController holds and, when the server refuses the session, clears it there.
//
// Operations that change data (payments, saves, costs) take the SubmissionKey of the cashier's
// action: keep it in the controller and pass the same one when the cashier retries after a
// failure (see SubmissionKey). They are sent at most once; when the answer is lost after the
// request left (connection cut, time-out), onFailed gets "Le serveur n'a pas confirmé :
// vérifiez avant de recommencer." and the key stays for the retry.
class ApiService final {
public:
    // The base URL of the registry's environment (checked at start-up), its TokenController and
    // its HttpTransport.
    explicit ApiService(ControllerRegistry& registry);
    ApiService(QString appFacturationUrl, TokenController& tokens, HttpTransport& transport);
    Q_DISABLE_COPY_MOVE(ApiService)

    const QString& appFacturationUrl() const { return m_appFacturationUrl; }

    // Hands the token of a successful login to TokenController.
    void login(QObject* context, const QString& username, const QString& password,
               std::function<void()> onDone, ApiFailure onFailed) const;

    void getClient(QObject* context, qint64 id, ApiDone<std::optional<Client>> onDone,
                   ApiFailure onFailed) const;
    void getClients(QObject* context, const QString& q, ApiDone<std::vector<Client>> onDone,
                    ApiFailure onFailed) const;
    void getArticles(QObject* context, const QString& q, ApiDone<std::vector<Article>> onDone,
                     ApiFailure onFailed) const;
    void getArticle(QObject* context, qint64 id, ApiDone<std::optional<Article>> onDone,
                    ApiFailure onFailed) const;
    void getArticleByEan(QObject* context, const QString& code, ApiDone<std::optional<Article>> onDone,
                         ApiFailure onFailed) const;
    void getVats(QObject* context, ApiDone<std::vector<Vat>> onDone, ApiFailure onFailed) const;
    void getPaymentTypes(QObject* context, ApiDone<std::vector<PaymentType>> onDone,
                         ApiFailure onFailed) const;
    void getOrdersByClient(QObject* context, qint64 clientId, ApiDone<std::vector<Order>> onDone,
                           ApiFailure onFailed) const;
    // Clients, each with its waiting orders and pending invoices; an empty q sends no query.
    void getOrdersAndPendingsGroupedByClient(QObject* context, const QString& q,
                                             ApiDone<std::vector<Client>> onDone, ApiFailure onFailed) const;
    void invoicePendingById(QObject* context, qint64 id, ApiDone<InvoicePending> onDone,
                            ApiFailure onFailed) const;
    void invoicePendingFromOrder(QObject* context, qint64 orderId, const SubmissionKey& key,
                                 ApiDone<InvoicePending> onDone, ApiFailure onFailed) const;
    // A refusal (400 and up) fails with the server's "detail": it carries no pending invoice.
    void createInvoicePending(QObject* context, const OrderDTO& dto, const SubmissionKey& key,
                              ApiDone<InvoicePending> onDone, ApiFailure onFailed) const;
    void updateInvoicePending(QObject* context, const OrderDTO& dto, qint64 id, const SubmissionKey& key,
                              ApiDone<InvoicePending> onDone, ApiFailure onFailed) const;
    void invoiceFromInvoicePending(QObject* context, qint64 id, const SubmissionKey& key,
                                   ApiDone<Invoice> onDone, ApiFailure onFailed) const;
    void getUnPaidInvoicesByClient(QObject* context, qint64 clientId, ApiDone<std::vector<Invoice>> onDone,
                                   ApiFailure onFailed) const;
    // The answer's bytes whatever its status (an error page when the invoice is unknown).
    void downloadPdf(QObject* context, qint64 invoiceId, ApiDone<QByteArray> onDone,
                     ApiFailure onFailed) const;
    void newPayment(QObject* context, const PaymentDTO& dto, const SubmissionKey& key,
                    ApiDone<Payment> onDone, ApiFailure onFailed) const;
    void getCashRegister(QObject* context, ApiDone<CashRegister> onDone, ApiFailure onFailed) const;
    void getCurrentCashRegisterLines(QObject* context, ApiDone<std::vector<CashRegisterLine>> onDone,
                                     ApiFailure onFailed) const;
    void getCosts(QObject* context, ApiDone<std::vector<Cost>> onDone, ApiFailure onFailed) const;
    void updateCosts(QObject* context, const std::vector<Cost>& costs, const SubmissionKey& key,
                     std::function<void()> onDone, ApiFailure onFailed) const;

    // How long a request may go without receiving anything before it fails with
    // "Le serveur n'a pas répondu à temps"; 15 s unless changed (tests).
    void setTimeout(std::chrono::milliseconds timeout) { m_transport.setTimeout(timeout); }

private:
    // The base URL followed directly by the operation's path.
    QUrl _url(const QString& path) const;

    QString m_appFacturationUrl;
    TokenController& m_tokens;
    HttpTransport& m_transport;
};
