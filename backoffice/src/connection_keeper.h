#pragma once

#include <QTcpServer>

#include <chrono>

// The listening socket of the back-office. Beside the HTTP server, which reads and answers the
// requests, it looks after the connections themselves: one whose request asked for
// "Connection: close" (or spoke HTTP/1.0 without asking to be kept alive) is closed once its
// answer has left, and one that stays silent for `idleTimeout` is closed, so that forgotten or
// half-sent connections do not pile up.
class ConnectionKeeper : public QTcpServer
{
public:
    explicit ConnectionKeeper(std::chrono::milliseconds idleTimeout, QObject *parent = nullptr);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    std::chrono::milliseconds m_idleTimeout;
};
