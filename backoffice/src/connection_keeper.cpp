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

ConnectionKeeper::ConnectionKeeper(std::chrono::milliseconds idleTimeout, QObject *parent)
    : QTcpServer(parent), m_idleTimeout(idleTimeout)
{
}

void ConnectionKeeper::incomingConnection(qintptr descriptor)
{
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    auto *idle = new QTimer(socket);
    idle->setSingleShot(true);
    idle->setInterval(m_idleTimeout);
    connect(idle, &QTimer::timeout, socket, &QTcpSocket::abort);
    idle->start();

    auto heads = std::make_shared<HeadReader>();
    auto closeAsked = std::make_shared<bool>(false);
    // Connected before the HTTP server's own reader, so the bytes are looked at before it reads them.
    connect(socket, &QTcpSocket::readyRead, socket, [socket, idle, heads, closeAsked] {
        idle->start();
        *closeAsked = heads->closeAsked(socket->peek(socket->bytesAvailable()));
    });
    connect(socket, &QTcpSocket::bytesWritten, socket, [socket, idle, closeAsked] {
        idle->start();
        if (*closeAsked && socket->bytesToWrite() == 0)
            socket->disconnectFromHost();
    });
    addPendingConnection(socket);
}
