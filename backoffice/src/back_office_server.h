#pragma once

#include "back_office_services.h"
#include "clock.h"
#include "connection_keeper.h"
#include "idempotency_store.h"

#include <QHttpServer>


class Database;

// The HTTP server answering the cash desk's REST interface over one database.
class BackOfficeServer
{
public:
    BackOfficeServer(const Database &database, Clock clock, qint64 tokenLifetimeSeconds);

    // Listens on 127.0.0.1 only; port 0 picks a free port. Returns the port, or 0 on failure.
    quint16 listen(quint16 port, ConnectionTimeouts timeouts = {});

    const BackOfficeServices &services() const { return m_services; }

    // From now on the install server announces `version` and serves `installer` (none when empty);
    // with no version, it names the client built alongside and serves no installer.
    void announceRelease(std::optional<QString> version, QByteArray installer = {})
    {
        m_services.announcedInstaller = version ? std::move(installer) : QByteArray();
        m_services.announcedRelease = std::move(version);
    }

private:
    BackOfficeServices m_services;
    IdempotencyStore m_replays;
    QHttpServer m_server;
};
