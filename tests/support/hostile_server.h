#pragma once

#include "core/env.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QUrl>
#include <chrono>
#include <functional>

class QTcpSocket;

// A loopback HTTP server that misbehaves on purpose, to show what the program does with answers
// a real back-office may give when something goes wrong between them: cut connections, answers
// that drip in, never end, or are not HTTP at all. It reads each request whole (head and
// Content-Length body), records it, then plays the behaviour scripted for it.
class HostileServer : public QObject {
    Q_OBJECT
public:
    struct Request {
        QByteArray method;
        QByteArray path;
        QByteArray head; // request line and header lines, as received
        QByteArray body;
        // The value of the header, compared without case; empty when missing.
        QByteArray header(const QByteArray& name) const;
    };
    // What the server does once a request has arrived whole.
    using Behaviour = std::function<void(QTcpSocket& socket)>;

    explicit HostileServer(QObject* parent = nullptr);

    QString baseUrl() const;
    // An environment whose APP_FACTURATION_URL points at this server, for a registry.
    Env env() const;

    // Behaviours for the next requests, one each in order; then `fallback` for every later one.
    void script(QList<Behaviour> behaviours) { m_script = std::move(behaviours); }
    void setFallback(Behaviour behaviour) { m_fallback = std::move(behaviour); }

    const QList<Request>& requests() const { return m_requests; }

    // Writes these bytes as they are (a whole HTTP answer, or anything else) and keeps the
    // connection open.
    static Behaviour reply(QByteArray bytes);
    // A whole HTTP answer with a Content-Length.
    static Behaviour answer(int status, const QByteArray& body,
                            const QByteArray& contentType = QByteArrayLiteral("application/json"));
    // Closes the connection without a word: the request arrived, its answer never leaves.
    static Behaviour cut();
    // Keeps the connection open and never answers.
    static Behaviour silence();
    // Sends the head of a 200 answer at once, then its body one byte per interval.
    static Behaviour drip(QByteArray body, std::chrono::milliseconds interval);
    // Sends an answer head without a length, then body bytes for as long as the client reads.
    static Behaviour endless(const QByteArray& contentType = QByteArrayLiteral("application/json"));

Q_SIGNALS:
    void requestReceived();

private:
    void serve(QTcpSocket* socket);

    QTcpServer m_server;
    QList<Behaviour> m_script;
    Behaviour m_fallback;
    QList<Request> m_requests;
};
