/*
 * Builds the services and registers their routes once at construction, then opens the loopback
 * port when listen is called.
 */
#include "back_office_server.h"

#include "route_table.h"

#include <QHostAddress>

BackOfficeServer::BackOfficeServer(const Database &database, Clock clock, qint64 tokenLifetimeSeconds)
    : m_services(database, clock, tokenLifetimeSeconds)
{
    RouteTable routes(m_server, m_services.authenticator, m_replays);
    addSessionRoutes(routes, m_services);
    addCatalogueRoutes(routes, m_services);
    addSalesRoutes(routes, m_services);
    addCashRoutes(routes, m_services);
}

quint16 BackOfficeServer::listen(quint16 port, ConnectionTimeouts timeouts)
{
    // The parent m_server frees the keeper; when listening fails it is deleted at once, before
    // bind ever sees it.
    auto *connections = new ConnectionKeeper(timeouts, &m_server);
    if (!connections->listen(QHostAddress::LocalHost, port)) {
        delete connections;
        return 0;
    }
    m_server.bind(connections);
    return connections->serverPort();
}
