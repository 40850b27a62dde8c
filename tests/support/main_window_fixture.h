#pragma once

#include "app/main_app.h"
#include "core/controller_registry.h"
#include "core/json.h"

#include <QByteArray>
#include <QString>

class CustomScaffold;
class FakeBackOffice;
class HomePage;
struct MainWindow;

namespace MainWindowFixture {

inline const QString cashRegisterPath = QStringLiteral("/api/cash-register/1");
inline const QString vatsPath = QStringLiteral("/api/vats");

// The day's cash register as the back-office sends it (employee "Julie Bernard", amounts
// 1 to 4 all different); `changes` replaces or adds members.
Json cashRegisterRecord(const Json& changes = Json::object());
QByteArray cashRegisterBody(const Json& changes = Json::object());

// Scripts the answers the opening of the register and the main window ask for: the register
// above and a VAT table with codes 1 to 4.
void scriptOpening(FakeBackOffice& backOffice);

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
