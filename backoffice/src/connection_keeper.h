#pragma once

#include <QTcpServer>

#include <chrono>

struct ConnectionTimeouts
{
    // Without a byte either way, a connection is closed after this.
    std::chrono::milliseconds idle = std::chrono::seconds(30);
    // From a request's first byte to its answer: a request drip-fed a byte at a time keeps
    // restarting the idle time, never this one.
    std::chrono::milliseconds request = std::chrono::seconds(10);
};

// The listening socket of the back-office. Beside the HTTP server, which reads and answers the
// requests, it looks after the connections themselves: one whose request asked for
// "Connection: close" (or spoke HTTP/1.0 without asking to be kept alive) is closed once its
// answer has left, and one that stays silent too long or takes too long to send a request is
// closed, so that forgotten, half-sent or drip-fed connections do not pile up.
class ConnectionKeeper : public QTcpServer
{
public:
    explicit ConnectionKeeper(ConnectionTimeouts timeouts, QObject *parent = nullptr);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    ConnectionTimeouts m_timeouts;
};
