/*
 * Brings the real main window up against a fake back-office and takes it to the state a test
 * starts from. The usual order is scriptOpening(), then constructing MainWindow, then
 * openWithVatTable(), which presses the opening button, waits for the VAT table and clears the
 * recorded requests. The waits run the event loop, which both the window and the in-process server
 * need to make progress.
 */
#include "support/main_window_fixture.h"

#include "controllers/token_controller.h"
#include "pages/cash_register_opening_page.h"
#include "pages/home_page.h"
#include "controllers/vat_controller.h"
#include "support/fake_back_office.h"
#include "support/key_helpers.h"

#include <QPushButton>
#include <QTest>

namespace MainWindowFixture {

Json cashRegisterRecord(const Json& changes) {
    Json record = Json::parse(R"({
  "id": 12, "employee_id": 4, "number": "CR-12", "employee_code": "E04", "opening_date": "10/03/2025",
  "closing_date": null, "week": 11, "rate_1": "0.00", "rate_2": "5.50", "rate_3": "10.00", "rate_4": "20.00",
  "amount_without_tax_1": "11.00", "amount_without_tax_2": "55.20", "amount_without_tax_3": "33.00",
  "amount_without_tax_4": "100.00", "amount_vat_1": "0.00", "amount_vat_2": "3.04", "amount_vat_3": "3.30",
  "amount_vat_4": "20.00", "tax": "26.34", "total_with_tax": "225.54", "total_payments": "150.00",
  "cash": "50.00", "card": "80.00", "check": "20.00", "cash_report": "0.00", "cheque_report": "0.00",
  "fees_ht": "37.50", "fees_ttc": "45.00", "fees_tva": "7.50", "fees_ns": "0.00", "total_fees": "45.00",
  "sales_fees": "0.00", "refund_cash": "0.00", "refund_cb": "0.00", "refund_cheque": "0.00",
  "credit_days": "0.00", "old_credit": "0.00", "unpaid": "28.24", "new_credit": "28.24",
  "employee_name": "Julie Bernard", "total_without_tax": "199.20"
})");
    // Members are replaced one by one and nothing is recomputed: changing "cash" to "60.00" leaves
    // "total_payments" at "150.00".
    for (const auto& [member, value] : changes.items())
        record[member] = value;
    return record;
}

QByteArray cashRegisterBody(const Json& changes) {
    return QByteArray::fromStdString(cashRegisterRecord(changes).dump());
}

void scriptOpening(FakeBackOffice& backOffice) {
    backOffice.answer("GET", cashRegisterPath, 200, cashRegisterBody());
    backOffice.answer("GET", vatsPath, 200,
                      R"([{"rate": "0.00", "code": "1"}, {"rate": "5.50", "code": "2"},
                          {"rate": "10.00", "code": "3"}, {"rate": "20.00", "code": "4"}])");
    // A prefix is scripted because the path ends with the client's id, which differs between
    // tests.
    backOffice.answerUnder("GET", unpaidInvoicesPrefix, {200, "[]"});
}

QList<RecordedRequest> requestsOfActions(const FakeBackOffice& backOffice) {
    QList<RecordedRequest> actions;
    for (const RecordedRequest& request : backOffice.requests()) {
        if (!(request.method == "GET" && request.path.startsWith(unpaidInvoicesPrefix)))
            actions.append(request);
    }
    return actions;
}

bool chooseClientAndWaitForUnpaidInvoices(const FakeBackOffice& backOffice, const std::function<void()>& choose) {
    // The count of unpaid invoice queries is all requests minus those that requestsOfActions()
    // keeps.
    const auto queries = [&backOffice] {
        return backOffice.requests().size() - requestsOfActions(backOffice).size();
    };
    // Counted before choosing, so queries from an earlier client don't end the wait: with 2
    // already received, it takes a third.
    const qsizetype before = queries();
    choose();
    return QTest::qWaitFor([&] { return queries() > before; }, 10000);
}

bool openWithVatTable(MainWindow& main, FakeBackOffice& backOffice) {
    const VatController& vats = main.registry.get<VatController>();
    // The 4 matches the table in scriptOpening(); a test scripting another size would time out
    // here. If the register does not open, the table is not waited for.
    if (!main.openCashRegister() || !QTest::qWaitFor([&vats] { return vats.vats().size() == 4; }))
        return false;
    backOffice.clearRequests();
    return true;
}

} // namespace MainWindowFixture

// The registry is declared before the window, so it is built first and outlives it.
MainWindow::MainWindow(const FakeBackOffice& backOffice) : registry(backOffice.env()), window(registry) {
    window.resize(1280, 800);
    window.show();
    registry.get<TokenController>().setToken(QStringLiteral("jeton"));
}

HomePage* MainWindow::openCashRegister() {
    auto* opening = qobject_cast<CashRegisterOpeningPage*>(window.rootWidget());
    // Key presses go to the window and reach whichever widget has the focus, so the window must be
    // active and the button focused before Space is sent.
    if (!opening || !QTest::qWaitForWindowActive(&window))
        return nullptr;
    opening->openButton()->setFocus();
    KeyHelpers::press(*opening->openButton(), Qt::Key_Space);
    if (!QTest::qWaitFor([this] { return window.rootScreen() == MainApp::RootScreen::Home; }))
        return nullptr;
    return &home();
}

// Requires the home page to be the root widget, so call it once openCashRegister() has returned a
// page. scaffold() depends on the same condition.
HomePage& MainWindow::home() const { return *qobject_cast<HomePage*>(window.rootWidget()); }

CustomScaffold& MainWindow::scaffold() const { return *home().scaffold(); }
