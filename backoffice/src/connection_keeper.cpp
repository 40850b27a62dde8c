#include "connection_keeper.h"

#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace {

// The request heads seen on one connection, read line by line as the bytes come in.
class HeadReader
{
public:
    // Feeds the bytes just received; true once a request asked for the connection to close.
    bool closeAsked(const QByteArray &bytes)
    {
        m_line += bytes;
        qsizetype end;
        while ((end = m_line.indexOf('\n')) >= 0) {
            readLine(m_line.left(end).trimmed().toLower());
            m_line.remove(0, end + 1);
        }
        // A line that never ends is not a header worth keeping.
        if (m_line.size() > 8192)
            m_line.clear();
        return m_close;
    }

private:
    void readLine(const QByteArray &line)
    {
        if (line.endsWith(" http/1.0"))
            m_close = true;  // HTTP/1.0 closes unless it asks to keep the connection
        else if (line.endsWith(" http/1.1"))
            m_close = false;
        else if (line.startsWith("connection:"))
            m_close = line.contains("close") || (m_close && !line.contains("keep-alive"));
    }

    QByteArray m_line;
    bool m_close = false;
};

}  // namespace

ConnectionKeeper::ConnectionKeeper(ConnectionTimeouts timeouts, QObject *parent)
    : QTcpServer(parent), m_timeouts(timeouts)
{
}

void ConnectionKeeper::incomingConnection(qintptr descriptor)
{
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    const auto closingTimer = [socket](std::chrono::milliseconds interval) {
        auto *timer = new QTimer(socket);
        timer->setSingleShot(true);
        timer->setInterval(interval);
        connect(timer, &QTimer::timeout, socket, &QTcpSocket::abort);
        return timer;
    };
    QTimer *idle = closingTimer(m_timeouts.idle);
    QTimer *request = closingTimer(m_timeouts.request);
    idle->start();

    auto heads = std::make_shared<HeadReader>();
    auto closeAsked = std::make_shared<bool>(false);
    // Connected before the HTTP server's own reader, so the bytes are looked at before it reads them.
    connect(socket, &QTcpSocket::readyRead, socket, [socket, idle, request, heads, closeAsked] {
        idle->start();
        if (!request->isActive())
            request->start();
        *closeAsked = heads->closeAsked(socket->peek(socket->bytesAvailable()));
    });
    connect(socket, &QTcpSocket::bytesWritten, socket, [socket, idle, request, closeAsked] {
        idle->start();
        if (socket->bytesToWrite() > 0)
            return;
        request->stop();  // answered: the next request's first byte starts it again
        if (*closeAsked)
            socket->disconnectFromHost();
    });
    addPendingConnection(socket);
}
