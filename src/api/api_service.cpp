/*
 * Turns back-office operations into HTTP requests and hands their answers back as typed records,
 * lists or an AppError. The public methods build a request with jsonRequest, submission or
 * loginRequest, then give it to fetch with a status rule and a reader. When the answer comes,
 * fetch parses the body, applies the rule, reads the result and calls one of the two callbacks; a
 * large body is parsed on a worker thread in between. downloadPdf goes to the transport directly,
 * since its answer is not JSON. The token is shared through TokenController: requests read it when
 * they are built, and a login or a refused session changes it.
 */
#include "api/api_service.h"

#include "api/http_transport.h"
#include "api/json_answer.h"
#include "api/status_rules.h"
#include "controllers/token_controller.h"
#include "core/controller_registry.h"
#include "core/json.h"
#include "models/article.h"
#include "models/cash_register.h"
#include "models/cash_register_line.h"
#include "models/client.h"
#include "models/cost.h"
#include "models/invoice.h"
#include "models/invoice_pending.h"
#include "models/json_reader.h"
#include "models/order.h"
#include "models/order_dto.h"
#include "models/payment.h"
#include "models/payment_dto.h"
#include "models/payment_type.h"
#include "models/vat.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPointer>
#include <QThreadPool>
#include <QUrl>
#include <variant>

namespace {
const QByteArray jsonType = QByteArrayLiteral("application/json");
const QByteArray jsonUtf8Type = QByteArrayLiteral("application/json; charset=utf-8");
const QByteArray pdfType = QByteArrayLiteral("application/pdf");

// A search text or scanned code stays one path segment or one query value: "/", "?", "&",
// "#" and "%" are percent-encoded like every byte outside the unreserved set.
QString encoded(const QString& text) {
    // toPercentEncoding works on the UTF-8 bytes and returns pure ASCII, so fromLatin1 loses
    // nothing: "a/é" becomes "a%2F%C3%A9".
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// The path must not have a query yet. An empty q still gives "?q="; a caller that wants no query
// at all must leave this function out, as getOrdersAndPendingsGroupedByClient does.
QString withQuery(const QString& path, const QString& q) {
    return path + QStringLiteral("?q=") + encoded(q);
}

// Plain digits without group separators whatever the locale, so 12345 stays "12345" in a path.
QString decimal(qint64 id) {
    return QString::fromLatin1(QByteArray::number(id));
}

// Reads the token at the moment of the call: a request already built keeps its header even if the
// session changes before it is sent.
QByteArray bearer(const TokenController& tokens) {
    return QByteArrayLiteral("Bearer ") + tokens.bearerToken().toUtf8();
}

// The request shape of every JSON operation: Content-Type, Accept, then Authorization with the
// session's token ("Bearer " alone without one).
HttpRequest jsonRequest(const TokenController& tokens, const QByteArray& method, const QUrl& url,
                        const std::optional<Json>& body = {}, bool withAuthorization = true) {
    HttpRequest request{method, url, {}, {}};
    // Content-Type must stay the first header, because loginRequest replaces it through front().
    // It is present even without a body, then without the charset.
    request.headers.append({QByteArrayLiteral("Content-Type"), body ? jsonUtf8Type : jsonType});
    request.headers.append({QByteArrayLiteral("Accept"), jsonType});
    if (withAuthorization)
        request.headers.append({QByteArrayLiteral("Authorization"), bearer(tokens)});
    // An absent body and an empty JSON value differ: updateCosts with no costs passes an empty
    // array, which is sent as "[]".
    if (body)
        request.body = QByteArray::fromStdString(body->dump());
    return request;
}

// A request that changes data: sent at most once, with the key of the cashier's action.
HttpRequest submission(const TokenController& tokens, const QByteArray& method, const QUrl& url,
                       const SubmissionKey& key, const std::optional<Json>& body = {}) {
    HttpRequest request = jsonRequest(tokens, method, url, body);
    // The header takes the key's value now. The methods that call submission also pass the key to
    // fetch, which renews it once an answer has come.
    request.headers.append({QByteArrayLiteral("Idempotency-Key"), key.value()});
    // Set here and not in jsonRequest, so a read does not carry the mark, and neither does the
    // login although it is a POST.
    request.changesData = true;
    return request;
}

// The login's request: no Authorization, and its Content-Type exactly "application/json",
// without the charset the other bodies name.
HttpRequest loginRequest(const TokenController& tokens, const QUrl& url, const Json& body) {
    HttpRequest request = jsonRequest(tokens, "POST", url, body, false);
    // A request with a body got the type with the charset from jsonRequest; its first header is
    // overwritten here rather than adding a second Content-Type.
    request.headers.front().second = jsonType;
    return request;
}

// Longer server texts are cut here, with "…", before they reach a message and the console.
constexpr qsizetype longestMessage = 300;

// Lengths count UTF-16 units. A text of 300 passes unchanged; one of 301 becomes its first 300 and
// the "…", so a result has at most 301.
QString capped(const QString& text) {
    if (text.size() <= longestMessage)
        return text;
    return text.left(longestMessage) + QChar(0x2026);
}

// An error without a message is passed on as it is. Otherwise a new AppError is built from the
// message alone, so a more specific error type is not kept for the receiver.
AppError capped(const AppError& error) {
    if (!error.message())
        return error;
    return AppError(capped(*error.message()));
}

// fetch and downloadPdf wrap the caller's callback with this before using it, so transport errors
// and reading errors are cut in the same way.
ApiFailure cappedFailure(ApiFailure onFailed) {
    return [onFailed = std::move(onFailed)](const AppError& error) { onFailed(capped(error)); };
}

// Answers above this size are parsed on a worker thread, so that the window and the answers of
// the other calls are not held up meanwhile. Parsing takes about 20 ms a megabyte: a quarter of
// one, a few milliseconds, is what a keystroke may wait (a client's 2,000 unpaid invoices weigh
// about 0.9 MB).
constexpr qsizetype largeAnswer = 256 * 1024;

// The outcome of parsing as a value, so that a failure can travel from the worker thread to the
// user-interface thread without an exception crossing between them. When json is present the two
// other fields are empty.
struct ParsedBody {
    std::optional<Json> json;
    AppError error;        // when json is absent
    QString readerMessage; // the JSON reader's own text, when the body could not be read
};

// Turns the AppErrors of the parser into a ParsedBody, on whichever thread it is called.
// Unreadable is caught first so that its reason() is kept for the console; another AppError leaves
// readerMessage empty.
ParsedBody parsedBody(const HttpAnswer& answer) {
    try {
        return {JsonAnswer::parse(answer), {}, {}};
    } catch (const JsonAnswer::Unreadable& unreadable) {
        return {std::nullopt, unreadable, unreadable.reason()};
    } catch (const AppError& error) {
        return {std::nullopt, error, {}};
    }
}

// Hands the parsed body to `then` on the user-interface thread, unless `context` is gone by then.
void parseThen(QObject* context, HttpAnswer answer, std::function<void(ParsedBody)> then) {
    // Up to and including 262,144 bytes the body is parsed at once and `then` has already run when
    // parseThen returns. Above that, parseThen returns first and `then` runs later from the event
    // loop.
    if (answer.body.size() <= largeAnswer) {
        then(parsedBody(answer));
        return;
    }
    // The lambda owns the answer and the callback, since the caller's are gone when the worker
    // starts. The QPointer notices a context destroyed during parsing, which a plain pointer could
    // not tell.
    QThreadPool::globalInstance()->start([answer = std::move(answer), then = std::move(then),
                                          guard = QPointer<QObject>(context), hadContext = context != nullptr] {
        ParsedBody parsed = parsedBody(answer);
        // Posted to the application object and not to the context, which may be destroyed while
        // the worker is still parsing. The queued connection brings the callback back to the
        // application's thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [parsed = std::move(parsed), then, guard, hadContext]() mutable {
                // The guard is null both for a destroyed context and for a call made without one.
                // hadContext tells them apart: the first drops the answer, the second still gets
                // it.
                if (hadContext && !guard)
                    return;
                then(std::move(parsed));
            },
            Qt::QueuedConnection);
    });
}

// The record readers refuse what is not a JSON object; a list is checked here, since iterating
// an object would read its members as elements.
template <typename T> std::vector<T> readArray(const Json& body) {
    if (!body.is_array())
        throw AppError(QStringLiteral("Erreur de type : une liste JSON était attendue"));
    return JsonReader::readList<T>(body);
}

// Makes the result from a parsed body and the status rule's outcome. A reader reports a failure by
// throwing; fetch catches it and calls onFailed.
template <typename T> using Reader = std::function<T(const Json& body, StatusOutcome outcome)>;

// Ignores the outcome, so an operation whose rule can give Absent needs recordOrAbsent instead.
template <typename T> Reader<T> record() {
    return [](const Json& body, StatusOutcome) { return T::fromJson(body); };
}

// The outcome is tested before the body is touched: with Absent the body is not the record, and
// fromJson must not see it. The caller then gets nullopt through onDone, not an error.
template <typename T> Reader<std::optional<T>> recordOrAbsent() {
    return [](const Json& body, StatusOutcome outcome) -> std::optional<T> {
        if (outcome == StatusOutcome::Absent)
            return std::nullopt;
        return T::fromJson(body);
    };
}

template <typename T> Reader<std::vector<T>> list() {
    return [](const Json& body, StatusOutcome) { return readArray<T>(body); };
}

// For operations without a result. The content is ignored, but the body must still be JSON and
// pass the status rule before this reader is reached.
Reader<std::monostate> nothing() {
    return [](const Json&, StatusOutcome) { return std::monostate{}; };
}

// Sends the request, then decodes, applies the status rule and reads the result. Every failure
// goes to onFailed; onDone runs outside the try block so that its own exceptions are not
// mistaken for failures of the request. The key of a request that changes data is renewed as
// soon as the server answers. A session the server refuses is cleared in `tokens`.
template <typename T>
void fetch(HttpTransport& transport, TokenController& tokens, QObject* context, const HttpRequest& request,
           const StatusRule& rule, Reader<T> read, ApiDone<T> onDone, ApiFailure onFailed,
           std::optional<SubmissionKey> key = {}) {
    // Wrapped once, before the copies below are made, so that the transport, the parser, the
    // status rule and the reader all report through the capped callback.
    onFailed = cappedFailure(std::move(onFailed));
    // A large answer is read on a worker thread; the token's owner may be gone when it is done.
    const auto endSession = [tokens = QPointer<TokenController>(&tokens)] {
        if (tokens)
            tokens->clear();
    };
    // Holds copies of what it needs, because the answer comes after fetch has returned and
    // `request` may be gone. `call` is the method and path, such as "GET /api/clients"; path()
    // leaves out the query, so a search text is not written to the console.
    const auto readAnswer = [rule, endSession, read = std::move(read), onDone = std::move(onDone), onFailed,
                             call = request.method + ' ' + request.url.path().toUtf8()](const HttpAnswer& answer,
                                                                                       ParsedBody parsed) {
        if (!parsed.json) {
            // The cashier sees the French message; what the reader found goes to the console.
            if (!parsed.readerMessage.isEmpty())
                qWarning().noquote() << QStringLiteral("Réponse illisible à %1 (HTTP %2) : %3")
                                            .arg(QString::fromUtf8(call), QString::number(answer.status),
                                                 capped(parsed.readerMessage));
            onFailed(parsed.error);
            return;
        }
        // Declared outside the try block so that onDone can run after it, and optional so that T
        // needs no default constructor.
        std::optional<T> result;
        try {
            // The status rule is an argument of read, so it is evaluated first: an error status
            // throws before the body is taken for a record.
            result.emplace(read(*parsed.json, applyStatusRule(rule, answer.status, *parsed.json, endSession)));
        } catch (const AppError& error) {
            onFailed(error);
            return;
        } catch (const std::exception& error) {
            // Exceptions of other types, such as those of the JSON library, become an AppError
            // here instead of escaping into the event loop.
            onFailed(AppError(QString::fromUtf8(error.what())));
            return;
        }
        onDone(std::move(*result));
    };
    // The last argument handles a request that got no answer. That path does not touch the key, so
    // a retry of the same action carries the same one.
    transport.send(
        context, request,
        [context, key, readAnswer](const HttpAnswer& answer) mutable {
            // Renewed before the body is looked at, so an error status or an unreadable body
            // renews it as well: the server has answered, and the next submission is a new one.
            if (key)
                key->renew();
            // The answer is captured too, because readAnswer needs its status after parseThen has
            // taken its own copy.
            parseThen(context, answer,
                      [answer, readAnswer](ParsedBody parsed) { readAnswer(answer, std::move(parsed)); });
        },
        onFailed);
}

// Lets a callback without a parameter serve as the ApiDone that fetch expects.
ApiDone<std::monostate> ignoringResult(std::function<void()> onDone) {
    return [onDone = std::move(onDone)](std::monostate) { onDone(); };
}

// Hands the token of a successful login to the session (which stores it).
void storeToken(TokenController& tokens, const Json& body) {
    // A body that is not an object cannot hold a token; the token already held then stays as it
    // is, as it does when the field is absent.
    if (!body.is_object())
        return;
    if (const std::optional<QString> token = JsonReader::optionalText(body, "token"))
        tokens.setToken(*token);
}
} // namespace

// Delegates to the constructor below, so both ways of building the service set the same three
// members.
ApiService::ApiService(ControllerRegistry& registry)
    : ApiService(registry.env().backOfficeUrl(), registry.get<TokenController>(), registry.get<HttpTransport>()) {}

// The token controller and the transport are kept by reference and must outlive the service; only
// the URL is its own.
ApiService::ApiService(QString appFacturationUrl, TokenController& tokens, HttpTransport& transport)
    : m_appFacturationUrl(std::move(appFacturationUrl)), m_tokens(tokens), m_transport(transport) {}

// A plain concatenation: paths begin with "/", so a base that ends with one would give "//api".
// Variable text must already have gone through encoded().
QUrl ApiService::_url(const QString& path) const {
    return QUrl(m_appFacturationUrl + path);
}

void ApiService::login(QObject* context, const QString& username, const QString& password,
                       std::function<void()> onDone, ApiFailure onFailed) const {
    // toStdString gives UTF-8, the encoding JSON text needs, so accented letters in a name or
    // password are kept.
    const Json body = {{"username", username.toStdString()}, {"password", password.toStdString()}};
    // This reader acts instead of returning data. It runs after the status rule has accepted the
    // answer and before onDone, so onDone can already send requests with the new token.
    const Reader<std::monostate> readToken = [&tokens = m_tokens](const Json& answer, StatusOutcome) {
        storeToken(tokens, answer);
        return std::monostate{};
    };
    fetch<std::monostate>(
        m_transport, m_tokens, context,
        loginRequest(m_tokens, _url(QStringLiteral("/api/user/login/cashier")), body),
        StatusRules::failFrom400KeepingSession, readToken, ignoringResult(std::move(onDone)),
        std::move(onFailed));
}

// An absent client is a normal result here: onDone gets nullopt, and onFailed is kept for real
// errors.
void ApiService::getClient(QObject* context, qint64 id, ApiDone<std::optional<Client>> onDone,
                           ApiFailure onFailed) const {
    fetch(m_transport, m_tokens, context,
          jsonRequest(m_tokens, "GET", _url(QStringLiteral("/api/clients/") + decimal(id))),
          StatusRules::failFrom500AbsentOn404, recordOrAbsent<Client>(), std::move(onDone),
          std::move(onFailed));
}

// An empty q is still sent, as "?q=".
void ApiService::getClients(QObject* context, const QString& q, ApiDone<std::vector<Client>> onDone,
                            ApiFailure onFailed) const {
    fetch(m_transport, m_tokens, context,
          jsonRequest(m_tokens, "GET", _url(withQuery(QStringLiteral("/api/clients"), q))),
          StatusRules::failFrom500, list<Client>(), std::move(onDone), std::move(onFailed));
}

void ApiService::getArticles(QObject* context, const QString& q, ApiDone<std::vector<Article>> onDone,
                             ApiFailure onFailed) const {
    fetch(m_transport, m_tokens, context,
          jsonRequest(m_tokens, "GET", _url(withQuery(QStringLiteral("/api/articles"), q))),
          StatusRules::failFrom500, list<Article>(), std::move(onDone), std::move(onFailed));
}

void ApiService::getArticle(QObject* context, qint64 id, ApiDone<std::optional<Article>> onDone,
                            ApiFailure onFailed) const {
    fetch(m_transport, m_tokens, context,
          jsonRequest(m_tokens, "GET", _url(QStringLiteral("/api/articles/") + decimal(id))),
          StatusRules::failFrom500AbsentOn404, recordOrAbsent<Article>(), std::move(onDone),
          std::move(onFailed));
}

void ApiService::getArticleByEan(QObject* context, const QString& code,
                                 ApiDone<std::optional<Article>> onDone, ApiFailure onFailed) const {
    // "." and ".." cannot stay one path segment: addresses resolve them, and "scan/.." would ask
    // for the article list. No article has such a code, so the answer is known without asking.
    if (code == u"." || code == u"..") {
        // Queued so that onDone runs after this method has returned, as for an answer from the
        // server. With the context as receiver, Qt drops the call if it is destroyed first; the
        // application object stands in for a null context.
        QMetaObject::invokeMethod(
            context ? context : QCoreApplication::instance(), [onDone = std::move(onDone)] { onDone(std::nullopt); },
            Qt::QueuedConnection);
        return;
    }
    // encoded() leaves "." unchanged because it is an unreserved character, which is why the two
    // codes above need their own test.
    fetch(m_transport, m_tokens, context,
          jsonRequest(m_tokens, "GET", _url(QStringLiteral("/api/articles/scan/") + encoded(code))),
          StatusRules::failFrom500AbsentOn404, recordOrAbsent<Article>(), std::move(onDone),
          std::move(onFailed));
}

void ApiService::getVats(QObject* context, ApiDone<std::vector<Vat>> onDone, ApiFailure onFailed) const {
    fetch(m_transport, m_tokens, context, jsonRequest(m_tokens, "GET", _url(QStringLiteral("/api/vats"))),
          StatusRules::failFrom400, list<Vat>(), std::move(onDone), std::move(onFailed));
}

void ApiService::getPaymentTypes(QObject* context, ApiDone<std::vector<PaymentType>> onDone,
                                 ApiFailure onFailed) const {
    fetch(m_transport, m_tokens, context,
          jsonRequest(m_tokens, "GET", _url(QStringLiteral("/api/payment-method"))), StatusRules::failFrom500,
          list<PaymentType>(), std::move(onDone), std::move(onFailed));
}

// A body that is not an array, for example an error object that the rule lets through, ends in
// onFailed with the message of readArray.
void ApiService::getOrdersByClient(QObject* context, qint64 clientId, ApiDone<std::vector<Order>> onDone,
                                   ApiFailure onFailed) const {
    fetch(m_transport, m_tokens, context,
          jsonRequest(m_tokens, "GET", _url(QStringLiteral("/api/orders/client/") + decimal(clientId))),
          StatusRules::failFrom500, list<Order>(), std::move(onDone), std::move(onFailed));
}

void ApiService::getOrdersAndPendingsGroupedByClient(QObject* context, const QString& q,
                                                     ApiDone<std::vector<Client>> onDone,
                                                     ApiFailure onFailed) const {
    // Without a search text the path goes out bare, not with an empty "?q=".
    const QString path = QStringLiteral("/api/orders/clients");
    fetch(m_transport, m_tokens, context,
          jsonRequest(m_tokens, "GET", _url(q.isEmpty() ? path : withQuery(path, q))),
          StatusRules::failFrom500, list<Client>(), std::move(onDone), std::move(onFailed));
}

// There is no absent form here: a pending invoice that cannot be read is a failure, unlike in
// getClient or getArticle.
void ApiService::invoicePendingById(QObject* context, qint64 id, ApiDone<InvoicePending> onDone,
                                    ApiFailure onFailed) const {
    fetch(m_transport, m_tokens, context,
          jsonRequest(m_tokens, "GET", _url(QStringLiteral("/api/invoices-pending/") + decimal(id))),
          StatusRules::failFrom400, record<InvoicePending>(), std::move(onDone), std::move(onFailed));
}

// The key is passed twice, and both are needed: submission writes it in the header, fetch renews
// it after the answer. Without the second, the cashier's next action would go out under the same
// key.
void ApiService::invoicePendingFromOrder(QObject* context, qint64 orderId, const SubmissionKey& key,
                                         ApiDone<InvoicePending> onDone, ApiFailure onFailed) const {
    fetch(m_transport, m_tokens, context,
          submission(m_tokens, "POST",
                     _url(QStringLiteral("/api/invoices-pending/create-from-order/") + decimal(orderId)),
                     key),
          StatusRules::failFrom400, record<InvoicePending>(), std::move(onDone), std::move(onFailed), key);
}

// The path ends with a slash, and _url keeps it.
void ApiService::createInvoicePending(QObject* context, const OrderDTO& dto, const SubmissionKey& key,
                                      ApiDone<InvoicePending> onDone, ApiFailure onFailed) const {
    fetch(m_transport, m_tokens, context,
          submission(m_tokens, "POST", _url(QStringLiteral("/api/invoices-pending/")), key, dto.toJson()),
          StatusRules::failFrom400, record<InvoicePending>(), std::move(onDone), std::move(onFailed), key);
}

// The id goes in the path and the order's content in the body. As for the other submissions, the
// key goes to both submission and fetch.
void ApiService::updateInvoicePending(QObject* context, const OrderDTO& dto, qint64 id,
                                      const SubmissionKey& key, ApiDone<InvoicePending> onDone,
                                      ApiFailure onFailed) const {
    fetch(m_transport, m_tokens, context,
          submission(m_tokens, "PUT", _url(QStringLiteral("/api/invoices-pending/") + decimal(id)), key,
                     dto.toJson()),
          StatusRules::failFrom400, record<InvoicePending>(), std::move(onDone), std::move(onFailed), key);
}

// Sends no body: the id in the path is the whole request.
void ApiService::invoiceFromInvoicePending(QObject* context, qint64 id, const SubmissionKey& key,
                                           ApiDone<Invoice> onDone, ApiFailure onFailed) const {
    fetch(m_transport, m_tokens, context,
          submission(m_tokens, "POST", _url(QStringLiteral("/api/invoice/frominvoicepending/") + decimal(id)),
                     key),
          StatusRules::failFrom400, record<Invoice>(), std::move(onDone), std::move(onFailed), key);
}

// This list can pass the size of largeAnswer, so its parsing may take place on the worker thread;
// onDone still runs on the user-interface thread.
void ApiService::getUnPaidInvoicesByClient(QObject* context, qint64 clientId,
                                           ApiDone<std::vector<Invoice>> onDone, ApiFailure onFailed) const {
    fetch(
        m_transport, m_tokens, context,
        jsonRequest(m_tokens, "GET", _url(QStringLiteral("/api/invoice/unpaid/client/") + decimal(clientId))),
        StatusRules::failFrom500, list<Invoice>(), std::move(onDone), std::move(onFailed));
}

void ApiService::downloadPdf(QObject* context, qint64 invoiceId, ApiDone<QByteArray> onDone,
                             ApiFailure onFailed) const {
    // Built by hand because fetch would parse the bytes as JSON. Neither a status rule nor a
    // reader runs on this path; only the capping of error messages is shared with fetch.
    HttpRequest request{"GET", _url(QStringLiteral("/api/invoice/download/") + decimal(invoiceId)), {}, {}};
    request.answerKind = AnswerKind::Pdf;
    request.headers = {{QByteArrayLiteral("Content-Type"), pdfType},
                       {QByteArrayLiteral("Accept"), pdfType},
                       {QByteArrayLiteral("Authorization"), bearer(m_tokens)}};
    // The body is handed over as it came, whatever the status.
    m_transport.send(
        context, request, [onDone = std::move(onDone)](const HttpAnswer& answer) { onDone(answer.body); },
        cappedFailure(std::move(onFailed)));
}

// The key is given to submission and to fetch, so a payment whose answer was lost is retried under
// the same key, while one that was answered leaves a new key for the next.
void ApiService::newPayment(QObject* context, const PaymentDTO& dto, const SubmissionKey& key,
                            ApiDone<Payment> onDone, ApiFailure onFailed) const {
    fetch(m_transport, m_tokens, context,
          submission(m_tokens, "POST", _url(QStringLiteral("/api/payment")), key, dto.toJson()),
          StatusRules::failFrom400KeepingSession, record<Payment>(), std::move(onDone), std::move(onFailed),
          key);
}

// The register's number is fixed in the path: the program reads register 1.
void ApiService::getCashRegister(QObject* context, ApiDone<CashRegister> onDone, ApiFailure onFailed) const {
    fetch(m_transport, m_tokens, context,
          jsonRequest(m_tokens, "GET", _url(QStringLiteral("/api/cash-register/1"))),
          StatusRules::failFrom500, record<CashRegister>(), std::move(onDone), std::move(onFailed));
}

void ApiService::getCurrentCashRegisterLines(QObject* context, ApiDone<std::vector<CashRegisterLine>> onDone,
                                             ApiFailure onFailed) const {
    fetch(m_transport, m_tokens, context,
          jsonRequest(m_tokens, "GET", _url(QStringLiteral("/api/cash-register-lines/current"))),
          StatusRules::failFrom400, list<CashRegisterLine>(), std::move(onDone), std::move(onFailed));
}

void ApiService::getCosts(QObject* context, ApiDone<std::vector<Cost>> onDone, ApiFailure onFailed) const {
    fetch(m_transport, m_tokens, context, jsonRequest(m_tokens, "GET", _url(QStringLiteral("/api/costs"))),
          StatusRules::failFrom400, list<Cost>(), std::move(onDone), std::move(onFailed));
}

void ApiService::updateCosts(QObject* context, const std::vector<Cost>& costs, const SubmissionKey& key,
                             std::function<void()> onDone, ApiFailure onFailed) const {
    // Starts as an array and not as a default Json, which is null: with no costs the loop adds
    // nothing and the body must still be "[]". All the costs go in one request under one key.
    Json body = Json::array();
    for (const Cost& cost : costs)
        body.push_back(cost.toJson());
    // nothing() drops the answer's content, and ignoringResult adapts the callback, which takes no
    // parameter.
    fetch<std::monostate>(m_transport, m_tokens, context,
                          submission(m_tokens, "PUT", _url(QStringLiteral("/api/costs")), key, body),
                          StatusRules::failFrom400, nothing(), ignoringResult(std::move(onDone)),
                          std::move(onFailed), key);
}
