#pragma once

#include "core/env.h"

#include <QByteArray>
#include <QHash>
#include <QHttpServer>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QHttpServerResponder;

// One request as the back-office received it.
struct RecordedRequest {
    QByteArray method;
    // As sent, percent-encoding kept: "/api/articles/scan/a%2Fb".
    QString path;
    // Query items, decoded, in order.
    QList<std::pair<QString, QString>> query;
    // Every header line in the order received (Qt adds its own after the program's).
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // The first value of the header, compared without case; empty when missing.
    QByteArray header(const QByteArray& name) const;
    bool hasHeader(const QByteArray& name) const;
    // The position of the header among the received lines, -1 when missing.
    qsizetype headerIndex(const QByteArray& name) const;
};

struct ScriptedAnswer {
    int status = 200;
    QByteArray body;
    // Left out of the answer when empty.
    QByteArray contentType = QByteArrayLiteral("application/json");
    // The connection is closed instead: the request arrived, its answer never leaves.
    bool cutConnection = false;

    static ScriptedAnswer cut() { return {0, {}, {}, true}; }
};

// A scriptable back-office on 127.0.0.1 (a free port chosen at construction) inside the test
// process. Tests script the answer of each method and path, read back every request received,
// and may hold answers back to look at the program while a request is waiting.
// Unscripted requests get 404 {"detail": "Route inconnue : METHOD path"}.
class FakeBackOffice : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<ScriptedAnswer(const RecordedRequest&)>;

    explicit FakeBackOffice(QObject* parent = nullptr);
    ~FakeBackOffice() override;

    // "http://127.0.0.1:<port>", without a trailing slash.
    QString baseUrl() const;
    quint16 port() const { return m_port; }
    // An environment whose APP_FACTURATION_URL points at this server, for a registry.
    Env env() const;

    // `path` is compared with the request's path as sent (percent-encoding kept, no query).
    // A later script for the same method and path replaces the earlier one.
    void answer(const QByteArray& method, const QString& path, ScriptedAnswer answer);
    void answer(const QByteArray& method, const QString& path, int status, const QByteArray& body,
                const QByteArray& contentType = QByteArrayLiteral("application/json"));
    void handle(const QByteArray& method, const QString& path, Handler handler);
    // The answer of every path that starts with `prefix` and has no script of its own (the
    // queries a screen sends by itself, for any record). A later script for the same method
    // and prefix replaces the earlier one.
    void answerUnder(const QByteArray& method, const QString& prefix, ScriptedAnswer answer);

    // From now on, answers are kept back until releaseHeld() sends them.
    void holdAnswers();
    // Sends every answer kept back, in order, and stops holding.
    void releaseHeld();
    int heldCount() const { return int(m_held.size()); }

    const QList<RecordedRequest>& requests() const { return m_requests; }
    // Requests received for this method and path, in order.
    QList<RecordedRequest> requestsTo(const QByteArray& method, const QString& path) const;
    const RecordedRequest& lastRequest() const;
    void clearRequests() { m_requests.clear(); }

Q_SIGNALS:
    void requestReceived(const RecordedRequest& request);

private:
    struct HeldAnswer;

    void serve(const RecordedRequest& request, QHttpServerResponder&& responder);
    ScriptedAnswer answerFor(const RecordedRequest& request) const;
    static void write(QHttpServerResponder& responder, const ScriptedAnswer& answer);

    QHttpServer m_server;
    quint16 m_port = 0;
    QHash<QString, Handler> m_handlers; // keyed by "METHOD path"
    QHash<QString, ScriptedAnswer> m_prefixAnswers; // keyed by "METHOD prefix"
    QList<RecordedRequest> m_requests;
    bool m_holding = false;
    std::vector<std::unique_ptr<HeldAnswer>> m_held;
};
