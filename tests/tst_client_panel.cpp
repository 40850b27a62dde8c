/*
 * Drives the client panel of the invoice tab: the search by code or name, the picker for several
 * matches, the due date, the store list and the client's details. InvoiceScreen builds the tab
 * over its own registry, pointed at the fake back-office. A search asks for the client list; a
 * single match, or the entry picked in the dialog, leads to a second request for that client's
 * full record, and the controllers and fields change when it arrives. Tests script the answers
 * before they press a key, and hold them to look at the state in between. Tests about display call
 * choose() instead and skip the network.
 */
#include "components/cards/client_description_card.h"
#include "components/cards/client_search_card.h"
#include "components/dialogs/client_dialog.h"
#include "components/dialogs/date_picker_dialog.h"
#include "components/inputs/due_date_field.h"
#include "components/inputs/dropdown_store.h"
#include "controllers/app_controller.h"
#include "controllers/client_controller.h"
#include "gui/screen_controllers/dialog_controller.h"
#include "controllers/focus_controller.h"
#include "controllers/store_dropdown_controller.h"
#include "controllers/table_controller.h"
#include "core/controller_registry.h"
#include "core/date_service.h"
#include "models/client.h"
#include "gui/screen_services/client_check.h"
#include "services/client_lookup.h"
#include "support/back_office_answers.h"
#include "support/back_office_test.h"
#include "support/fake_back_office.h"
#include "support/key_helpers.h"
#include "support/test_env.h"
#include "support/test_main.h"
#include "ui_kit/elided_label.h"
#include "ui_kit/snack_bar.h"
#include "wrappers/client_side.h"
#include "wrappers/new_invoice.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace std::chrono_literals;

namespace {

const QString clientsPath = QStringLiteral("/api/clients");
// The full record of one client: id 7 gives "/api/clients/7".
QString clientPath(int id) { return clientsPath + QStringLiteral("/") + QString::number(id); }

// A client as the back-office sends it. `extra` adds or replaces members.
Json clientJson(int id, const QString& code, const QString& name, const Json& extra = Json::object()) {
    // Several tests lean on these values: the balance is text and is shown as sent, and
    // allowed_credit 1 makes a client with credit. Optional details such as the email are absent
    // unless `extra` brings them.
    Json client = {{"id", id},
                   {"code", code.toStdString()},
                   {"name", name.toStdString()},
                   {"city", "Lyon"},
                   {"zip_code", "69002"},
                   {"balance", "120.5"},
                   {"allowed_credit", 1}};
    // A null in `extra` sets the member to null; it does not remove it.
    for (const auto& [key, value] : extra.items())
        client[key] = value;
    return client;
}

Json storeJson(int id, const std::optional<QString>& city) {
    Json store = {{"id", id}, {"code", "M" + std::to_string(id)}, {"name", "Magasin " + std::to_string(id)},
                  {"client_id", 1}, {"client_code", "C1"}};
    // Without a city the member is left out altogether, which is the case where the store's name
    // is shown instead.
    if (city)
        store["city"] = city->toStdString();
    return store;
}

Client clientFrom(const Json& json) { return Client::fromJson(json); }

// The invoice tab in a window with its message bar, over a fresh registry; the window is the
// main window's handle and the client search waits 1 ms instead of 300.
struct InvoiceScreen {
    // Members are built from top to bottom, and each uses those above it. They are destroyed the
    // other way round, so the window and its widgets go while the controllers they use still
    // exist. Keep the registry first.
    ControllerRegistry registry;
    QWidget window;
    DialogController& dialogs = registry.get<DialogController>();
    // The window is the parent of the bar and of the invoice, and deletes both.
    SnackBar* bar = new SnackBar(&window);
    NewInvoice* invoice = new NewInvoice(registry, dialogs, {}, &window);

    explicit InvoiceScreen(Env env) : registry(std::move(env)) {
        // With both set to the test's window, the pickers open as its children, and the destructor
        // can find them there.
        dialogs.setScreenContext(&window);
        dialogs.setMainWindow(&window);
        registry.get<ClientLookup>().setDelay(1ms);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(invoice);
        window.resize(1400, 800);
        window.show();
    }
    // The body of a destructor runs before any member is destroyed, so the registry is still whole
    // here.
    ~InvoiceScreen() {
        // Pickers still open are children of the window; close them before the controllers go.
        for (QDialog* dialog : window.findChildren<QDialog*>())
            delete dialog;
    }

    ClientSearchCard& card() const { return *invoice->clientSearchCard(); }
    QLineEdit& codeField() const { return *card().codeField(); }
    QLineEdit& nameField() const { return *card().nameField(); }
    ClientController& clients() { return registry.get<ClientController>(); }
    // The client the cashier picked, made the client of a new invoice.
    void choose(const Client& client) { registry.get<ClientLookup>().choose(client); }
    FocusController& focus() { return registry.get<FocusController>(); }
    bool loading() { return registry.get<AppController>().loading(); }
    // Also null when the open modal dialog is of another kind, such as the date picker.
    ClientDialog* picker() const { return qobject_cast<ClientDialog*>(QApplication::activeModalWidget()); }
    // There may be no line at all before a client is chosen, so a null handle counts as no focus.
    bool firstCellHasFocus() {
        FocusHandle* first = focus().firstLine();
        return first && first->hasFocus();
    }

    // The keys go in at the cursor or over the selection. When the field already holds text the
    // caller clears or selects it first, or the two texts would be searched as one.
    void searchFromCode(const QString& text) {
        codeField().setFocus();
        KeyHelpers::typeText(codeField(), text);
        KeyHelpers::press(codeField(), Qt::Key_Return);
    }
};

// Needs a dialog with a QDialogButtonBox. The text must match exactly, and the result is null when
// no button has it.
QAbstractButton* buttonOf(const QDialog& dialog, const QString& text) {
    for (QAbstractButton* button : dialog.findChild<QDialogButtonBox*>()->buttons()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// Counts the key presses of one key that reach a widget.
class KeyPressCounter : public QObject {
public:
    KeyPressCounter(QWidget& widget, Qt::Key key) : m_key(key) { widget.installEventFilter(this); }
    int count = 0;

protected:
    // Runs before the widget handles the event and returns false, so counting does not change what
    // the key does.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == m_key)
            ++count;
        return false;
    }

private:
    Qt::Key m_key;
};

} // namespace

class ClientPanelTest : public BackOfficeTest {
    Q_OBJECT
private Q_SLOTS:
    // Has the name of the base class's slot and hides it, so the base version must be called by
    // hand; the same holds for init() and cleanup().
    void initTestCase() {
        BackOfficeTest::initTestCase();
        // Widgets take the default locale when they are made, so it is set before any screen
        // exists. The due date test expects a calendar in French.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    }

    void init() {
        BackOfficeTest::init();
        // Needs the server that the base init() has prepared, since the address in env() points at
        // it.
        m_screen = std::make_unique<InvoiceScreen>(m_backOffice->env());
        QVERIFY(QTest::qWaitForWindowActive(&m_screen->window));
        // The code field takes the focus by itself. Tests that press a key straight away count on
        // it.
        QTRY_VERIFY(m_screen->codeField().hasFocus());
    }

    // Drops the window together with its registry, so no client, line or open picker passes to the
    // next test.
    void cleanup() {
        BackOfficeTest::cleanup();
        m_screen.reset();
    }

    void oneMatchIsChosenAtOnce() {
        InvoiceScreen& screen = *m_screen;
        m_backOffice->answer("GET", clientsPath, 200, body(Json::array({clientJson(7, "C7", "Boulangerie Martin")})));
        // The rebate and the stores are in this second answer alone, so finding R10 on the client
        // shows that the full record was used and not the entry from the list.
        m_backOffice->answer("GET", clientPath(7), 200,
                             body(clientJson(7, "C7", "Boulangerie Martin",
                                             {{"stores", Json::array({storeJson(1, "Lyon")})},
                                              {"rebate", {{"id", 3}, {"code", "R10"}, {"amount", "10"}}}})));
        m_backOffice->holdAnswers();

        screen.searchFromCode(QStringLiteral("C7"));
        // Already true before the request has been seen at the server: the wait begins with the
        // Enter key.
        QVERIFY(screen.loading());
        QTRY_COMPARE(m_backOffice->heldCount(), 1);
        QCOMPARE(m_backOffice->lastRequest().query,
                 (QList<std::pair<QString, QString>>{{QStringLiteral("q"), QStringLiteral("C7")}}));
        m_backOffice->releaseHeld();

        QTRY_VERIFY(screen.clients().client());
        QCOMPARE(screen.clients().client()->rebate->code, QStringLiteral("R10"));
        QVERIFY(!screen.picker());
        QVERIFY(!screen.loading());
        QCOMPARE(m_backOffice->requestsTo("GET", clientPath(7)).size(), 1);
        QCOMPARE(screen.codeField().text(), QStringLiteral("C7"));
        QCOMPARE(screen.nameField().text(), QStringLiteral("Boulangerie Martin"));
        QVERIFY(screen.focus().clientChosen());
        // The choice leaves the invoice with one line, whose first cell takes the focus.
        QCOMPARE(screen.registry.get<TableController>().lines().size(), std::size_t(1));
        QTRY_VERIFY(screen.firstCellHasFocus());
    }

    void choosingAClientDropsTheInvoiceInProgress() {
        InvoiceScreen& screen = *m_screen;
        screen.choose(clientFrom(clientJson(1, "C1", "Alpha")));
        auto& table = screen.registry.get<TableController>();
        // Marks the line in progress. There is one line before and after the choice, so the count
        // alone could not tell the new line from the old.
        table.lines().front()->articleCodeBuffer.setText(QStringLiteral("ART-1"));
        m_backOffice->answer("GET", clientsPath, 200, body(Json::array({clientJson(2, "C2", "Beta")})));
        m_backOffice->answer("GET", clientPath(2), 200, body(clientJson(2, "C2", "Beta")));

        // Makes the typed code replace any code already there; otherwise C1 and C2 would be
        // searched as "C1C2".
        screen.codeField().selectAll();
        screen.searchFromCode(QStringLiteral("C2"));

        // The pointer can be followed at once because Alpha is already chosen; the wait is for
        // Beta to take its place.
        QTRY_COMPARE(screen.clients().client()->code, QStringLiteral("C2"));
        QCOMPARE(table.lines().size(), std::size_t(1));
        QVERIFY(table.lines().front()->articleCodeBuffer.text().isEmpty());
        QTRY_VERIFY(screen.firstCellHasFocus());
    }

    void noMatchTellsTheCashierAndKeepsTheFieldUsed_data() {
        QTest::addColumn<bool>("fromNameField");
        QTest::newRow("code field") << false;
        QTest::newRow("name field") << true;
    }
    void noMatchTellsTheCashierAndKeepsTheFieldUsed() {
        QFETCH(bool, fromNameField);
        InvoiceScreen& screen = *m_screen;
        m_backOffice->answer("GET", clientsPath, 200, "[]");
        QLineEdit& field = fromNameField ? screen.nameField() : screen.codeField();
        // Reaches the name field as a cashier would, with Enter on the empty code field.
        if (fromNameField) {
            KeyHelpers::press(screen.codeField(), Qt::Key_Return);
            QTRY_VERIFY(field.hasFocus());
        }

        // A search without a match is logged as information, unlike the failures below, which are
        // logged as warnings.
        QTest::ignoreMessage(QtInfoMsg, "Aucun client correspondant");
        KeyHelpers::typeText(field, QStringLiteral("zz"));
        KeyHelpers::press(field, Qt::Key_Return);

        QTRY_VERIFY(screen.bar->current());
        QCOMPARE(screen.bar->current()->text, QStringLiteral("Aucun client correspondant"));
        QCOMPARE(screen.bar->current()->kind, SnackBar::Kind::NotFound);
        QCOMPARE(screen.bar->currentDuration(), 4000ms);
        QVERIFY(!screen.loading());
        // The focus stays where the search was typed, so the text can be corrected right away.
        QVERIFY(field.hasFocus());
        QVERIFY(!screen.clients().client());
        QVERIFY(!screen.picker());
    }

    void enterOnAnEmptyFieldMovesToTheOtherWithoutAsking() {
        InvoiceScreen& screen = *m_screen;
        KeyHelpers::press(screen.codeField(), Qt::Key_Return);
        QTRY_VERIFY(screen.nameField().hasFocus());
        // The keypad's Enter has its own key code and has to move the focus just as Return does.
        KeyHelpers::press(screen.nameField(), Qt::Key_Enter);
        QTRY_VERIFY(screen.codeField().hasFocus());
        KeyHelpers::press(screen.codeField(), Qt::Key_Enter);
        QTRY_VERIFY(screen.nameField().hasFocus());

        QVERIFY(!screen.loading());
        // Lets waiting events run first, so that a request already under way has a chance to be
        // recorded.
        QCoreApplication::processEvents();
        QVERIFY(m_backOffice->requests().isEmpty());
    }

    void aFailedSearchShowsTheError() {
        InvoiceScreen& screen = *m_screen;
        m_backOffice->answer("GET", clientsPath, 500, R"({"detail": "Base indisponible"})");
        // The server's detail becomes the message, after the "Exception: " that AppError puts in
        // front.
        QTest::ignoreMessage(QtWarningMsg, "Exception: Base indisponible");
        screen.searchFromCode(QStringLiteral("C1"));
        QTRY_VERIFY(screen.bar->current());
        QCOMPARE(screen.bar->current()->text, QStringLiteral("Exception: Base indisponible"));
        QCOMPARE(screen.bar->current()->kind, SnackBar::Kind::Error);
        QVERIFY(!screen.loading());
    }

    void aNewerSearchWinsOverAnOlderAnswer() {
        InvoiceScreen& screen = *m_screen;
        // One path serves both searches, so the answer is picked from the query: "OLD" gives
        // client 1 and anything else client 2.
        m_backOffice->handle("GET", clientsPath, [](const RecordedRequest& request) {
            const bool older = request.query.value(0).second == QStringLiteral("OLD");
            return ScriptedAnswer{200, body(Json::array({older ? clientJson(1, "OLD", "Ancien") : clientJson(2, "NEW", "Nouveau")}))};
        });
        // The older client's record is scripted too. If the old answer were followed by mistake,
        // it would succeed and show up as client OLD.
        m_backOffice->answer("GET", clientPath(1), 200, body(clientJson(1, "OLD", "Ancien")));
        m_backOffice->answer("GET", clientPath(2), 200, body(clientJson(2, "NEW", "Nouveau")));
        m_backOffice->holdAnswers();

        screen.searchFromCode(QStringLiteral("OLD"));
        QTRY_COMPARE(m_backOffice->heldCount(), 1);
        screen.codeField().clear();
        screen.searchFromCode(QStringLiteral("NEW"));
        // Two held requests mean the first search had already reached the server when the second
        // began, so both answers will come.
        QTRY_COMPARE(m_backOffice->heldCount(), 2);
        // The older answer comes first and must be dropped.
        m_backOffice->releaseHeld();

        QTRY_VERIFY(screen.clients().client());
        QCOMPARE(screen.clients().client()->code, QStringLiteral("NEW"));
        QTRY_VERIFY(!screen.loading());
        // Gives a late reaction to the older answer time to appear before the last checks.
        QCoreApplication::processEvents();
        QVERIFY(m_backOffice->requestsTo("GET", clientPath(1)).isEmpty());
        QCOMPARE(screen.clients().client()->code, QStringLiteral("NEW"));
    }

    void severalMatchesOpenThePicker() {
        InvoiceScreen& screen = *m_screen;
        answerThreeClients();
        screen.searchFromCode(QStringLiteral("C"));

        QTRY_VERIFY(screen.picker());
        ClientDialog& picker = *screen.picker();
        QVERIFY(!screen.loading());
        QCOMPARE(picker.windowTitle(), QStringLiteral("Clients"));
        QCOMPARE(picker.parentWidget(), &screen.window);
        QCOMPARE(screen.dialogs.screenContext(), &screen.window);
        QCOMPARE(picker.list()->count(), 3);
        // Code, name, city and zip code are joined with dashes, in that order.
        QCOMPARE(picker.list()->item(0)->text(), QStringLiteral("C1 - Alpha - Lyon - 69002"));
        // An absent zip code is left out.
        QCOMPARE(picker.list()->item(2)->text(), QStringLiteral("C3 - Gamma - Lyon"));
        // The first entry is focused and highlighted without a key press, so Enter alone would
        // choose it.
        QTRY_VERIFY(picker.entryFocus(0)->hasFocus());
        QTRY_COMPARE(picker.highlightedEntry(), 0);

        // Sent to the window and not to a widget, so that Qt routes the key to whichever widget
        // has the focus, as with a real keyboard.
        const auto press = [&picker](Qt::Key key) { QTest::keyClick(picker.windowHandle(), key); };
        // The list does not wrap: Up on the first entry stays there, and further down so does Down
        // on the last, at index 2.
        press(Qt::Key_Up);
        QCOMPARE(picker.highlightedEntry(), 0);
        QVERIFY(picker.entryFocus(0)->hasFocus());
        press(Qt::Key_Down);
        press(Qt::Key_Down);
        QCOMPARE(picker.highlightedEntry(), 2);
        press(Qt::Key_Down);
        QCOMPARE(picker.highlightedEntry(), 2);
        QVERIFY(picker.entryFocus(2)->hasFocus());

        // F5 stops at the entry: neither the picker nor the window under it sees it.
        KeyPressCounter pickerSees(picker, Qt::Key_F5);
        // A key that the focused widget does not accept goes on to its parents. A count of 0 on
        // the dialog therefore means that the entry took it.
        press(Qt::Key_F5);
        QCOMPARE(pickerSees.count, 0);
        QVERIFY(screen.picker());
        QCOMPARE(picker.highlightedEntry(), 2);

        // Set before Escape is pressed, since the signal comes while the dialog closes. Its
        // argument is the result code, read below.
        QSignalSpy closed(&picker, &QDialog::finished);
        press(Qt::Key_Escape);
        QTRY_VERIFY(!screen.picker());
        QCOMPARE(closed.size(), 1);
        QCOMPARE(closed.at(0).at(0).toInt(), int(QDialog::Rejected));
        QTRY_VERIFY(screen.codeField().hasFocus());
        QVERIFY(!screen.clients().client());
        // Moving the highlight over C2 asked nothing about it.
        QVERIFY(m_backOffice->requestsTo("GET", clientPath(2)).isEmpty());
    }

    void thePickerChoosesByEnterOrClick_data() {
        QTest::addColumn<bool>("byClick");
        QTest::newRow("Enter") << false;
        QTest::newRow("click") << true;
    }
    void thePickerChoosesByEnterOrClick() {
        QFETCH(bool, byClick);
        InvoiceScreen& screen = *m_screen;
        answerThreeClients();
        m_backOffice->answer("GET", clientPath(2), 200, body(clientJson(2, "C2", "Beta")));
        screen.searchFromCode(QStringLiteral("C"));
        QTRY_VERIFY(screen.picker());
        ClientDialog* picker = screen.picker();
        QTRY_VERIFY(picker->entryFocus(0)->hasFocus());

        if (byClick) {
            QListWidget& list = *picker->list();
            // Item views receive the mouse on their viewport, and visualItemRect() uses the same
            // coordinates. Item 1 is C2.
            QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(1)).center());
        } else {
            // One Down moves from the first entry to C2, the same client that the click picks.
            QTest::keyClick(picker->windowHandle(), Qt::Key_Down);
            QTest::keyClick(picker->windowHandle(), Qt::Key_Return);
        }

        QTRY_VERIFY(screen.clients().client());
        QCOMPARE(screen.clients().client()->code, QStringLiteral("C2"));
        QTRY_VERIFY(!screen.picker());
        QVERIFY(!screen.loading());
        QCOMPARE(m_backOffice->requestsTo("GET", clientPath(2)).size(), 1);
        QCOMPARE(screen.registry.get<TableController>().lines().size(), std::size_t(1));
        QTRY_VERIFY(screen.firstCellHasFocus());
    }

    void aClientTheServerNoLongerKnowsKeepsThePickerOpen() {
        InvoiceScreen& screen = *m_screen;
        answerThreeClients();
        // The list still has client 1 but its record answers 404. This is the case where another
        // entry can be tried, so the picker stays.
        m_backOffice->answer("GET", clientPath(1), 404, R"({"detail": "Client inconnu"})");
        screen.searchFromCode(QStringLiteral("C"));
        QTRY_VERIFY(screen.picker());
        ClientDialog* picker = screen.picker();
        QTRY_VERIFY(picker->entryFocus(0)->hasFocus());

        // For a 404 the message is this fixed text; the detail sent by the server does not appear
        // in it.
        QTest::ignoreMessage(QtInfoMsg, "La ressource demandée n'a pas été trouvée");
        QTest::keyClick(picker->windowHandle(), Qt::Key_Return);
        QTRY_VERIFY(screen.bar->current());
        QCOMPARE(screen.bar->current()->kind, SnackBar::Kind::NotFound);
        // The same dialog object as before, not one closed and opened again.
        QCOMPARE(screen.picker(), picker);
        QVERIFY(!screen.loading());
        QVERIFY(!screen.clients().client());
    }

    void aFailureWhileChoosingClosesThePicker() {
        InvoiceScreen& screen = *m_screen;
        answerThreeClients();
        // Unlike a 404, a server error ends the choice: the picker closes and the focus goes back
        // to the search field.
        m_backOffice->answer("GET", clientPath(1), 500, R"({"detail": "Erreur interne"})");
        screen.searchFromCode(QStringLiteral("C"));
        QTRY_VERIFY(screen.picker());
        QTRY_VERIFY(screen.picker()->entryFocus(0)->hasFocus());

        QTest::ignoreMessage(QtWarningMsg, "Exception: Erreur interne");
        QTest::keyClick(screen.picker()->windowHandle(), Qt::Key_Return);
        QTRY_VERIFY(!screen.picker());
        // Read without waiting, because the message must already be there once the picker has
        // closed.
        QCOMPARE(screen.bar->current()->text, QStringLiteral("Exception: Erreur interne"));
        QVERIFY(!screen.loading());
        QTRY_VERIFY(screen.codeField().hasFocus());
    }

    void closingThePickerWhileChoosingStopsTheProgressBar() {
        InvoiceScreen& screen = *m_screen;
        answerThreeClients();
        screen.searchFromCode(QStringLiteral("C"));
        QTRY_VERIFY(screen.picker());
        QTRY_VERIFY(screen.picker()->entryFocus(0)->hasFocus());
        // Held only from here on: the list had to come through to open the picker, and the
        // client's record must not.
        m_backOffice->holdAnswers();
        QTest::keyClick(screen.picker()->windowHandle(), Qt::Key_Return);
        QTRY_COMPARE(m_backOffice->heldCount(), 1);
        QVERIFY(screen.loading());

        QTest::keyClick(screen.picker()->windowHandle(), Qt::Key_Escape);
        QTRY_VERIFY(!screen.picker());
        // The answer is still held at this point, so it is the closing of the picker that ended
        // the wait.
        QVERIFY(!screen.loading());
        m_backOffice->releaseHeld();
    }

    void theDueDateFieldFollowsTheClient() {
        InvoiceScreen& screen = *m_screen;
        DueDateField& field = *screen.card().dueDateField();
        const QDate today = QDate::currentDate();

        QCOMPARE(field.form(), DueDateField::Form::NoClient);
        QVERIFY(field.input()->text().isEmpty());
        // Without a client the button opens no calendar.
        field.calendarButton()->click();
        QVERIFY(!QApplication::activeModalWidget());

        screen.choose(clientFrom(clientJson(1, "C1", "Alpha")));
        QCOMPARE(field.form(), DueDateField::Form::Credit);
        // A client with credit is offered the date DateService gives for the end of the month,
        // while the calendar opened next starts on today.
        QCOMPARE(field.input()->text(), DateService::formattedLastDayOfMonth(today));
        field.calendarButton()->click();
        auto* picker = qobject_cast<DatePickerDialog*>(QApplication::activeModalWidget());
        QVERIFY(picker);
        QCOMPARE(picker->calendar()->selectedDate(), today);
        // With credit, the dates on offer run from 30 days back to 31 December of the current
        // year, so the day picked below, two days ago, is within them.
        QCOMPARE(picker->calendar()->minimumDate(), today.addDays(-30));
        QCOMPARE(picker->calendar()->maximumDate(), QDate(today.year(), 12, 31));
        QCOMPARE(picker->calendar()->locale().language(), QLocale::French);
        picker->calendar()->setSelectedDate(today.addDays(-2));
        buttonOf(*picker, QStringLiteral("OK"))->click();
        QTRY_VERIFY(!QApplication::activeModalWidget());
        const QString picked = DateService::getFormattedDate(today.addDays(-2));
        QCOMPARE(screen.clients().dueDateBuffer.text(), picked);
        QCOMPARE(field.input()->text(), picked);
        // The picked date stays when the client panel is drawn again.
        screen.clients().notifyListeners();
        QCOMPARE(screen.clients().dueDateBuffer.text(), picked);

        // The 0 replaces the 1 that clientJson() sets, which turns the field to its form without
        // credit: today, and no other day.
        screen.choose(clientFrom(clientJson(2, "C2", "Beta", {{"allowed_credit", 0}})));
        QCOMPARE(field.form(), DueDateField::Form::NoCredit);
        QCOMPARE(field.input()->text(), DateService::getFormattedDate(today));
        // Today again each time the field is built, whatever was typed.
        field.input()->setText(QStringLiteral("01/01/2020"));
        screen.clients().notifyListeners();
        QCOMPARE(screen.clients().dueDateBuffer.text(), DateService::getFormattedDate(today));
        field.calendarButton()->click();
        picker = qobject_cast<DatePickerDialog*>(QApplication::activeModalWidget());
        QVERIFY(picker);
        // The first and last dates are the same, which leaves today as the one day that can be
        // picked.
        QCOMPARE(picker->calendar()->minimumDate(), today);
        QCOMPARE(picker->calendar()->maximumDate(), today);
        // Cancelling changes nothing.
        buttonOf(*picker, QStringLiteral("Annuler"))->click();
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(screen.clients().dueDateBuffer.text(), DateService::getFormattedDate(today));
    }

    void theFirstStoreIsSelectedAfterEveryClientChoice() {
        InvoiceScreen& screen = *m_screen;
        // There is no list at all before a client is chosen, which differs from the empty list of
        // a client without stores at the end of the test.
        QVERIFY(!screen.card().storeDropdown());
        const Client client = clientFrom(clientJson(
            1, "C1", "Alpha", {{"stores", Json::array({storeJson(1, "Lyon"), storeJson(2, std::nullopt)})}}));
        screen.choose(client);
        DropdownStore* dropdown = screen.card().storeDropdown();
        QVERIFY(dropdown);
        QCOMPARE(dropdown->count(), 2);
        QCOMPARE(dropdown->itemText(0), QStringLiteral("Lyon"));
        // A store without a city shows its name.
        QCOMPARE(dropdown->itemText(1), QStringLiteral("Magasin 2"));
        QCOMPARE(dropdown->currentIndex(), 0);
        auto& stores = screen.registry.get<StoreDropdownController>();
        QCOMPARE(stores.selectedStore()->id, 1);

        // Takes a position and not an id: 1 is the second store. The list on screen follows the
        // controller.
        stores.selectStore(1);
        QCOMPARE(dropdown->currentIndex(), 1);
        // Choosing the same client again counts as a new choice, so the selection returns to the
        // first store. The list is then asked for afresh, as the old pointer may no longer be the
        // one shown.
        screen.choose(client);
        QCOMPARE(stores.selectedStore()->id, 1);
        QCOMPARE(screen.card().storeDropdown()->currentIndex(), 0);

        screen.choose(clientFrom(clientJson(3, "C3", "Gamma", {{"stores", Json::array()}})));
        QCOMPARE(screen.card().storeDropdown()->count(), 0);
        QVERIFY(!stores.selectedStore());
    }

    void absentValuesShowADash_data() {
        QTest::addColumn<bool>("withClient");
        QTest::newRow("no client") << false;
        QTest::newRow("client without those values") << true;
    }
    void absentValuesShowADash() {
        QFETCH(bool, withClient);
        InvoiceScreen& screen = *m_screen;
        // Credit is refused explicitly, and the other details in the loop below are absent from
        // the record.
        if (withClient)
            screen.choose(clientFrom(clientJson(1, "C1", "Alpha", {{"allowed_credit", 0}})));
        const ClientDescriptionCard& card = *screen.invoice->clientSide()->descriptionCard();
        for (const auto row : {ClientDescriptionCard::Siret, ClientDescriptionCard::Email, ClientDescriptionCard::Address,
                               ClientDescriptionCard::Phone, ClientDescriptionCard::RebateCode})
            QCOMPARE(card.value(row)->text(), QStringLiteral("-"));
        // A refusal is a value, not an absence: 0 shows "Non", and the dash is kept for when there
        // is no client.
        QCOMPARE(card.value(ClientDescriptionCard::AllowedCredit)->text(),
                 withClient ? QStringLiteral("Non") : QStringLiteral("-"));
        QCOMPARE(screen.card().lastInvoiceDate()->text(), QStringLiteral("-"));
        QCOMPARE(screen.card().lastPaymentDate()->text(), QStringLiteral("-"));
        // The balance keeps its euro sign even when there is nothing to show, as " - €", and the
        // amount appears as sent, "120.5", without a second decimal.
        QCOMPARE(screen.card().balance()->text(), withClient ? QStringLiteral(" 120.5 €") : QStringLiteral(" - €"));
    }

    void theClientsValuesShow() {
        InvoiceScreen& screen = *m_screen;
        screen.choose(clientFrom(clientJson(
            1, "C1", "Alpha",
            {{"siret", "123 456 789 00012"}, {"email", "contact@alpha.fr"}, {"address", "3 rue de la République"},
             {"phone", "04 78 00 00 00"}, {"last_invoice_date", "02/05/2025"}, {"last_payment_date", "10/05/2025"},
             {"rebate", {{"id", 3}, {"code", "R10"}, {"amount", "10"}}}})));
        const ClientDescriptionCard& card = *screen.invoice->clientSide()->descriptionCard();
        QCOMPARE(card.value(ClientDescriptionCard::Siret)->text(), QStringLiteral("123 456 789 00012"));
        QCOMPARE(card.value(ClientDescriptionCard::Email)->text(), QStringLiteral("contact@alpha.fr"));
        QCOMPARE(card.value(ClientDescriptionCard::Address)->text(), QStringLiteral("3 rue de la République"));
        QCOMPARE(card.value(ClientDescriptionCard::Phone)->text(), QStringLiteral("04 78 00 00 00"));
        // Comes from the allowed_credit of 1 that clientJson() sets by default.
        QCOMPARE(card.value(ClientDescriptionCard::AllowedCredit)->text(), QStringLiteral("Oui"));
        // The row shows the rebate's code, not its amount of 10.
        QCOMPARE(card.value(ClientDescriptionCard::RebateCode)->text(), QStringLiteral("R10"));
        QCOMPARE(screen.card().lastInvoiceDate()->text(), QStringLiteral("02/05/2025"));
        QCOMPARE(screen.card().lastPaymentDate()->text(), QStringLiteral("10/05/2025"));
    }

    // A value can be selected with the mouse once the pointer has come over it.
    void aValueBecomesSelectableUnderThePointer() {
        InvoiceScreen& screen = *m_screen;
        screen.choose(clientFrom(clientJson(1, "C1", "Alpha", {{"email", "contact@alpha.fr"}})));
        QLabel& email = *screen.invoice->clientSide()->descriptionCard()->value(ClientDescriptionCard::Email);
        // The starting state has to be checked, or the test would pass with a label that was
        // selectable all along.
        QVERIFY(!(email.textInteractionFlags() & Qt::TextSelectableByMouse));
        QTest::mouseMove(&email);
        // The pointer's arrival is handled through the event loop, so the change is waited for.
        // The text must come through it intact.
        QTRY_VERIFY(email.textInteractionFlags() & Qt::TextSelectableByMouse);
        QCOMPARE(email.text(), QStringLiteral("contact@alpha.fr"));
    }

    void longValuesAreCutInsideTheSideColumn() {
        InvoiceScreen& screen = *m_screen;
        screen.window.resize(1920, 1000);
        const QString email = QStringLiteral("comptabilite.fournisseurs@restaurant-le-bouchon-lyonnais.fr");
        // A short and a long value side by side: the check needs one that fits the column and one
        // that does not.
        screen.choose(clientFrom(clientJson(
            1, "C1", "Alpha", {{"siret", "86684267869798"}, {"email", email.toStdString()},
                               {"address", "Centre commercial de la Part-Dieu, 17 rue du Docteur Bouchut"}})));
        ClientSide& side = *screen.invoice->clientSide();
        const ClientDescriptionCard& card = *side.descriptionCard();
        // Everything the column holds stays within what it shows: no value hides behind the edge.
        QTRY_VERIFY(side.widget()->width() <= side.viewport()->width());
        // QRect::right() is the last column inside, hence the strict comparison: a card 300 wide
        // placed at 0 ends at 299, which fits a view of 300.
        QVERIFY(card.geometry().right() < side.viewport()->width());
        QVERIFY(!side.horizontalScrollBar()->isVisible());
        // The whole value is kept; only its drawing is cut.
        QCOMPARE(card.value(ClientDescriptionCard::Email)->text(), email);
        const auto* emailValue = qobject_cast<const ElidedLabel*>(card.value(ClientDescriptionCard::Email));
        const auto* siretValue = qobject_cast<const ElidedLabel*>(card.value(ClientDescriptionCard::Siret));
        // Both casts must succeed before isCut() can be called on either label.
        QVERIFY(emailValue && siretValue);
        QVERIFY(emailValue->isCut());
        QVERIFY(!siretValue->isCut());
    }

    void anOperationWithoutAClientIsRefused() {
        InvoiceScreen& screen = *m_screen;
        QTest::ignoreMessage(QtWarningMsg, "Veuillez sélectionner un client");
        // Returns null and puts the message in the bar at once, so the bar is read below without
        // waiting. A caller has to stop on null.
        QVERIFY(!ClientCheck::chosenClientOrShowError(screen.clients(), screen.invoice));
        QCOMPARE(screen.bar->current()->text, QStringLiteral("Veuillez sélectionner un client"));
        QCOMPARE(screen.bar->current()->kind, SnackBar::Kind::Error);

        screen.choose(clientFrom(clientJson(1, "C1", "Alpha")));
        // With a client chosen the same call hands back that client, and the caller can go on with
        // it.
        const Client* chosen = ClientCheck::chosenClientOrShowError(screen.clients(), screen.invoice);
        QVERIFY(chosen);
        QCOMPARE(chosen->code, QStringLiteral("C1"));
    }

private:
    // Scripts the list alone; a test that follows a choice to its end scripts that client's record
    // itself. Gamma has a null zip code, which the picker test needs for its shortened text.
    void answerThreeClients() {
        m_backOffice->answer("GET", clientsPath, 200,
                             body(Json::array({clientJson(1, "C1", "Alpha"), clientJson(2, "C2", "Beta"),
                                               clientJson(3, "C3", "Gamma", {{"zip_code", nullptr}})})));
    }

    // Made anew by init() for each test, since its address comes from the server of that test.
    std::unique_ptr<InvoiceScreen> m_screen;
};

KORVELL_TEST_MAIN(ClientPanelTest)
#include "tst_client_panel.moc"
