#pragma once

#include "authenticator.h"
#include "cash_register_service.h"
#include "catalogue_repository.h"
#include "client_repository.h"
#include "document_repository.h"
#include "login_throttle.h"
#include "payment_service.h"
#include "sales_service.h"

#include <optional>

// Everything the routes work with, built once over one database and one clock.
struct BackOfficeServices
{
    BackOfficeServices(const Database &database, const Clock &clock, qint64 tokenLifetimeSeconds)
        : authenticator(database, clock, tokenLifetimeSeconds), clients(database), catalogue(database),
          documents(database), sales(database, clock), payments(database, clock), cashRegister(database, clock),
          loginThrottle(clock)
    {
    }

    Authenticator authenticator;
    ClientRepository clients;
    CatalogueRepository catalogue;
    DocumentRepository documents;
    SalesService sales;
    PaymentService payments;
    CashRegisterService cashRegister;
    LoginThrottle loginThrottle;
    // The release the install server announces instead of the client built alongside, and its
    // installer, served byte for byte (the Debian package scripts/package builds); none when empty.
    std::optional<QString> announcedRelease;
    QByteArray announcedInstaller;
};

class RouteTable;

// The API by area; each adds its routes to the table.
void addSessionRoutes(RouteTable &routes, BackOfficeServices &services);
void addCatalogueRoutes(RouteTable &routes, const BackOfficeServices &services);
void addSalesRoutes(RouteTable &routes, const BackOfficeServices &services);
void addCashRoutes(RouteTable &routes, const BackOfficeServices &services);
