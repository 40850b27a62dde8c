/*
 * A local HTTP server that records each request and answers with what a test has scripted. It
 * registers no route with Qt's server, so requests reach the missing handler and pass through
 * serve(), answerFor() and write(). While answers are held, serve() parks the request with its
 * responder, and releaseHeld() takes the last two steps later; a held request therefore gets the
 * answer scripted at the time of its release.
 */
#include "support/fake_back_office.h"

#include "core/env.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QMetaEnum>
#include <QPointer>
#include <QTcpSocket>
#include <QUrlQuery>

namespace {
// "GET" and "/api/x" give "GET /api/x". Exact routes and prefixes are stored in this form, so the
// method always takes part in the match.
QString routeKey(const QByteArray& method, const QString& path) {
    return QString::fromLatin1(method) + u' ' + path;
}

// Qt's enum keys read "Get" or "Post"; upper case turns them into the names that tests use.
QByteArray methodName(QHttpServerRequest::Method method) {
    return QByteArray(QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(int(method))).toUpper();
}

// Copies what tests look at, since the record outlives Qt's request object. The path stays
// percent-encoded, so a space in a scripted path is written %20, while query values are decoded.
RecordedRequest recorded(const QHttpServerRequest& request) {
    RecordedRequest result;
    result.method = methodName(request.method());
    result.path = request.url().path(QUrl::FullyEncoded);
    const auto items = request.query().queryItems(QUrl::FullyDecoded);
    for (const auto& [name, value] : items)
        result.query.append({name, value});
    const auto headers = request.headers();
    for (const auto& [name, value] : headers)
        result.headers.append({name, value});
    result.body = request.body();
    return result;
}
} // namespace

// A missing header and an empty one both give an empty value; hasHeader() tells them apart.
QByteArray RecordedRequest::header(const QByteArray& name) const {
    const qsizetype index = headerIndex(name);
    return index < 0 ? QByteArray() : headers.at(index).second;
}

bool RecordedRequest::hasHeader(const QByteArray& name) const {
    return headerIndex(name) >= 0;
}

// HTTP header names ignore case, so "content-type" finds "Content-Type". The first match counts;
// -1 means none.
qsizetype RecordedRequest::headerIndex(const QByteArray& name) const {
    for (qsizetype i = 0; i < headers.size(); ++i) {
        if (headers.at(i).first.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

struct FakeBackOffice::HeldAnswer {
    RecordedRequest request;
    QHttpServerResponder responder;
    // The connection may be closed by the program (time-out) while the answer waits.
    QPointer<QTcpSocket> socket;
};

FakeBackOffice::FakeBackOffice(QObject* parent) : QObject(parent) {
    m_server.setMissingHandler([this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
        serve(recorded(request), std::move(responder));
    });
    // Port 0 lets the system choose a free port, so runs side by side do not collide; baseUrl()
    // passes the chosen one on.
    m_port = m_server.listen(QHostAddress::LocalHost, 0);
    if (m_port == 0)
        qFatal("FakeBackOffice: cannot listen on 127.0.0.1");
}

FakeBackOffice::~FakeBackOffice() = default;

QString FakeBackOffice::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:") + QString::fromLatin1(QByteArray::number(m_port));
}

Env FakeBackOffice::env() const {
    return Env::fromText(Env::backOfficeUrlKey + QLatin1Char('=') + baseUrl());
}

// A fixed answer is stored as a handler that ignores the request. Both kinds share one table, and
// the latest one for a route replaces the earlier.
void FakeBackOffice::answer(const QByteArray& method, const QString& path, ScriptedAnswer answer) {
    handle(method, path, [answer = std::move(answer)](const RecordedRequest&) { return answer; });
}

void FakeBackOffice::answer(const QByteArray& method, const QString& path, int status, const QByteArray& body,
                            const QByteArray& contentType) {
    answer(method, path, ScriptedAnswer{status, body, contentType});
}

void FakeBackOffice::handle(const QByteArray& method, const QString& path, Handler handler) {
    m_handlers.insert(routeKey(method, path), std::move(handler));
}

void FakeBackOffice::answerUnder(const QByteArray& method, const QString& prefix, ScriptedAnswer answer) {
    m_prefixAnswers.insert(routeKey(method, prefix), std::move(answer));
}

void FakeBackOffice::holdAnswers() {
    m_holding = true;
}

// Holding ends and the list is moved out before anything is written, so a request parked meanwhile
// goes into a fresh list and does not disturb the loop.
void FakeBackOffice::releaseHeld() {
    m_holding = false;
    auto held = std::move(m_held);
    m_held.clear();
    for (const auto& waiting : held) {
        if (waiting->socket && waiting->socket->isOpen())
            write(waiting->responder, answerFor(waiting->request));
    }
}

// The path must be equal, encoded as recorded and without the query string.
QList<RecordedRequest> FakeBackOffice::requestsTo(const QByteArray& method, const QString& path) const {
    QList<RecordedRequest> found;
    for (const RecordedRequest& request : m_requests) {
        if (request.method == method && request.path == path)
            found.append(request);
    }
    return found;
}

// The reference points into m_requests, so use it before another request arrives or the list is
// cleared.
const RecordedRequest& FakeBackOffice::lastRequest() const {
    Q_ASSERT_X(!m_requests.isEmpty(), "FakeBackOffice::lastRequest", "no request received");
    return m_requests.constLast();
}

void FakeBackOffice::serve(const RecordedRequest& request, QHttpServerResponder&& responder) {
    m_requests.append(request);
    if (m_holding) {
        // Read before the responder is moved: the braces below are evaluated from left to right,
        // so asking there would ask a moved-from responder.
        QTcpSocket* socket = responder.socket();
        m_held.push_back(std::make_unique<HeldAnswer>(HeldAnswer{request, std::move(responder), socket}));
    } else {
        write(responder, answerFor(request));
    }
    // Emitted last, so that a slot calling releaseHeld() finds this request already parked.
    Q_EMIT requestReceived(request);
}

// An exact route wins over a prefix: "GET /api/invoice" answers "GET /api/invoice/7" only if that
// path has no handler of its own. A request nothing matches gets a 404 that names its method and
// path.
ScriptedAnswer FakeBackOffice::answerFor(const RecordedRequest& request) const {
    const auto handler = m_handlers.constFind(routeKey(request.method, request.path));
    if (handler != m_handlers.constEnd())
        return (*handler)(request);
    const QString route = routeKey(request.method, request.path);
    for (auto prefix = m_prefixAnswers.constBegin(); prefix != m_prefixAnswers.constEnd(); ++prefix) {
        if (route.startsWith(prefix.key()))
            return prefix.value();
    }
    const QByteArray detail = "Route inconnue : " + request.method + ' ' + request.path.toUtf8();
    return {404, R"({"detail": ")" + detail + R"("})"};
}

void FakeBackOffice::write(QHttpServerResponder& responder, const ScriptedAnswer& answer) {
    if (answer.cutConnection) {
        // The program sees a broken connection here, not an HTTP status.
        responder.socket()->abort();
        return;
    }
    const auto status = static_cast<QHttpServerResponder::StatusCode>(answer.status);
    if (answer.contentType.isEmpty())
        responder.write(answer.body, {}, status);
    else
        responder.write(answer.body, {{QByteArrayLiteral("Content-Type"), answer.contentType}}, status);
}
