/*
 * Listens on a loopback port and plays a scripted reaction to each complete HTTP request. New
 * connections go to serve(), which gathers bytes until a head and its body are in, records the
 * request, picks a behaviour, emits requestReceived() and runs that behaviour on the socket. The
 * script and the request list are shared by all connections, so scripted behaviours are used up in
 * the order requests complete, whatever socket carried them. The static functions build behaviours
 * as closures that own their data, since they run long after the call that made them.
 */
#include "support/hostile_server.h"

#include "core/env.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <memory>

namespace {
// Enough bytes per write to outrun any size limit quickly without filling the memory.
constexpr qsizetype floodChunk = 256 * 1024;

// The Content-Length of a request head; 0 when it names none.
qsizetype contentLength(const QByteArray& head) {
    for (const QByteArray& line : head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        // Lines without a colon give -1 and are skipped. Trimming also removes the '\r' that
        // splitting on '\n' leaves behind.
        if (colon > 0 && line.left(colon).trimmed().compare("Content-Length", Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed().toLongLong();
    }
    return 0;
}
} // namespace

QByteArray HostileServer::Request::header(const QByteArray& name) const {
    for (const QByteArray& line : head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

// Until a test sets something else, an unscripted request has its connection cut.
HostileServer::HostileServer(QObject* parent) : QObject(parent), m_fallback(cut()) {
    if (!m_server.listen(QHostAddress::LocalHost))
        qFatal("HostileServer: cannot listen on 127.0.0.1");
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection())
            serve(socket);
    });
}

QString HostileServer::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
}

Env HostileServer::env() const {
    return Env::fromText(Env::backOfficeUrlKey + QLatin1Char('=') + baseUrl());
}

void HostileServer::serve(QTcpSocket* socket) {
    // Deletion waits for the event loop, so a behaviour that aborts the socket can still return
    // through code using it.
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // One buffer per connection, kept alive by the lambda below: a request may arrive over several
    // readyRead signals.
    auto received = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, received] {
        *received += socket->readAll();
        // One read may complete several requests, so this loops until the rest is incomplete.
        for (;;) {
            const qsizetype headEnd = received->indexOf("\r\n\r\n");
            if (headEnd < 0)
                return;
            const QByteArray head = received->left(headEnd);
            // With "POST /a HTTP/1.1", "Content-Length: 2" and body "{}", the head ends at 35 and
            // the total is 35 + 4 + 2 = 41.
            const qsizetype total = headEnd + 4 + contentLength(head);
            if (received->size() < total)
                return;
            const QList<QByteArray> requestLine = head.left(head.indexOf('\r')).split(' ');
            m_requests.append(
                {requestLine.value(0), requestLine.value(1), head, received->mid(headEnd + 4, total - headEnd - 4)});
            // The request leaves the buffer and the script before anyone is notified, so a slot
            // that scripts anew affects later requests.
            received->remove(0, total);
            const Behaviour behaviour = m_script.isEmpty() ? m_fallback : m_script.takeFirst();
            Q_EMIT requestReceived();
            behaviour(*socket);
            // After a cut, requests still buffered are neither recorded nor charged to the script.
            if (socket->state() != QAbstractSocket::ConnectedState)
                return;
        }
    });
}

HostileServer::Behaviour HostileServer::reply(QByteArray bytes) {
    return [bytes = std::move(bytes)](QTcpSocket& socket) {
        socket.write(bytes);
        socket.flush();
    };
}

HostileServer::Behaviour HostileServer::answer(int status, const QByteArray& body, const QByteArray& contentType) {
    return reply("HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: " + contentType +
                 "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
}

HostileServer::Behaviour HostileServer::cut() {
    return [](QTcpSocket& socket) { socket.abort(); };
}

HostileServer::Behaviour HostileServer::silence() {
    return [](QTcpSocket&) {};
}

HostileServer::Behaviour HostileServer::drip(QByteArray body, std::chrono::milliseconds interval) {
    return [bytes = std::move(body), interval](QTcpSocket& socket) {
        socket.write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                     QByteArray::number(bytes.size()) + "\r\n\r\n");
        auto* timer = new QTimer(&socket);
        auto sent = std::make_shared<qsizetype>(0);
        // A 3-byte body at 100 ms leaves at 100, 200 and 300 ms; the tick at 400 stops the timer.
        // The shared counter keeps the position between ticks.
        connect(timer, &QTimer::timeout, &socket, [&socket, timer, bytes, sent] {
            if (*sent == bytes.size()) {
                timer->stop();
                return;
            }
            socket.write(bytes.mid((*sent)++, 1));
        });
        timer->start(interval);
    };
}

HostileServer::Behaviour HostileServer::endless(const QByteArray& contentType) {
    return [contentType](QTcpSocket& socket) {
        // No length: the body runs until the connection closes.
        socket.write("HTTP/1.1 200 OK\r\nContent-Type: " + contentType + "\r\nConnection: close\r\n\r\n");
        const QByteArray chunk(floodChunk, ' ');
        // Writes more whenever the last bytes have left, until the client closes the connection.
        const QPointer<QTcpSocket> guard(&socket);
        // Writing only while less than one chunk is pending keeps the socket's buffer under two
        // chunks, 512 KiB.
        const auto more = [guard, chunk] {
            if (guard && guard->bytesToWrite() < chunk.size())
                guard->write(chunk);
        };
        connect(&socket, &QTcpSocket::bytesWritten, &socket, more);
        // bytesWritten comes only after a write, so the first chunk is queued by hand.
        more();
    };
}
