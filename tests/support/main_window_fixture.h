#pragma once

#include "app/main_app.h"
#include "core/controller_registry.h"
#include "core/json.h"

#include <QByteArray>
#include <QList>

#include <functional>
#include <QString>

class CustomScaffold;
class FakeBackOffice;
struct RecordedRequest;
class HomePage;
struct MainWindow;

namespace MainWindowFixture {

inline const QString cashRegisterPath = QStringLiteral("/api/cash-register/1");
inline const QString vatsPath = QStringLiteral("/api/vats");
// The side column's query of a chosen client's unpaid invoices ("<prefix><client id>").
inline const QString unpaidInvoicesPrefix = QStringLiteral("/api/invoice/unpaid/client/");

// The day's cash register as the back-office sends it (employee "Julie Bernard", amounts
// 1 to 4 all different); `changes` replaces or adds members.
Json cashRegisterRecord(const Json& changes = Json::object());
QByteArray cashRegisterBody(const Json& changes = Json::object());

// Scripts the answers the opening of the register and the main window ask for: the register
// above, a VAT table with codes 1 to 4, and no unpaid invoice for any client.
void scriptOpening(FakeBackOffice& backOffice);

// The requests received, without the side column's queries of unpaid invoices (sent by itself
// whenever a client is chosen): what the cashier's actions sent.
QList<RecordedRequest> requestsOfActions(const FakeBackOffice& backOffice);
// Runs `choose`, which chooses a client, and waits until the side column's query of unpaid
// invoices has reached the back-office, so that a test holding answers afterwards holds only
// its own. False when the query did not come.
bool chooseClientAndWaitForUnpaidInvoices(const FakeBackOffice& backOffice, const std::function<void()>& choose);

// Opens the register, waits for the main window's VAT table and forgets the requests so far:
// the invoice entry is ready. False when the main window or the table did not come.
bool openWithVatTable(MainWindow& main, FakeBackOffice& backOffice);

} // namespace MainWindowFixture

// The program's window with a fresh registry pointed at `backOffice`, shown and active, logged
// in: the opening screen. The back-office must be scripted.
struct MainWindow {
    ControllerRegistry registry;
    MainApp window;

    explicit MainWindow(const FakeBackOffice& backOffice);
    // Opens the register the cashier's way (Space on the focused "Ouvrir la caisse") and waits
    // for the main window; null when it did not come.
    HomePage* openCashRegister();
    HomePage& home() const;
    CustomScaffold& scaffold() const;
};
