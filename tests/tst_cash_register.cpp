/*
 * Takes the main window from the register opening screen to the home page and the register status
 * dialog, with a scripted back-office behind it. The base class supplies the window in m_main and
 * the server in m_backOffice, and each test begins on the opening screen. An answer has to be
 * scripted before the action that asks for it; the test then waits for the screen to change and
 * counts the recorded requests by path. Opening the register and showing its status send a GET to
 * the same path, so a test that needs different answers for the two changes the script in between.
 */
#include "app/main_app.h"
#include "components/dialogs/cash_register_status_dialog.h"
#include "controllers/app_controller.h"
#include "gui/screen_controllers/dialog_controller.h"
#include "core/date_service.h"
#include "pages/cash_register_opening_page.h"
#include "pages/home_page.h"
#include "controllers/vat_controller.h"
#include "support/back_office_test.h"
#include "support/fake_back_office.h"
#include "support/key_helpers.h"
#include "support/main_window_fixture.h"
#include "support/test_env.h"
#include "support/test_main.h"
#include "ui_kit/snack_bar.h"
#include "wrappers/custom_scaffold.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using MainWindowFixture::cashRegisterPath;

namespace {

// The texts of the labels inside `widget`, in the order they were made (label, then amount).
QStringList labelTexts(const QWidget& widget) {
    // findChildren looks at every depth, so labels of nested widgets are listed too. Comparing the
    // whole list therefore also catches a label too many.
    QStringList result;
    for (const QLabel* label : widget.findChildren<QLabel*>())
        result << label->text();
    return result;
}

// The first member is the same for each code; the status test tells its rows apart by the code
// alone.
Vat vat(const char* code) { return Vat{QStringLiteral("1.00"), QString::fromLatin1(code)}; }

} // namespace

class CashRegisterTest : public MainWindowTest {
    Q_OBJECT
public:
    CashRegisterTest() : MainWindowTest(Start::Opening) {}

private Q_SLOTS:
    void theOpeningScreenShowsTheDateTheFloatAndTwoButtons() {
        // The cast gives null when another screen is the root, so the check below tells which
        // screen is shown as well as guarding the pointer.
        auto* opening = qobject_cast<CashRegisterOpeningPage*>(m_main->window.rootWidget());
        QVERIFY(opening);
        QCOMPARE(labelTexts(*opening),
                 (QStringList{QStringLiteral("Date : ") + DateService::getFormattedDate(QDate::currentDate()),
                              QStringLiteral("Fond de caisse de la veille: 348.62 €")}));
        QCOMPARE(opening->cancelButton()->text(), QStringLiteral("Annuler"));
        QCOMPARE(opening->openButton()->text(), QStringLiteral("Ouvrir la caisse"));
        // Showing the screen asks the server for nothing; the request goes out when the register
        // is opened.
        QVERIFY(m_backOffice->requests().isEmpty());
    }

    void openingTheRegisterMovesOnToTheMainWindow() {
        HomePage* home = m_main->openCashRegister();
        QVERIFY(home);
        QCOMPARE(m_backOffice->requestsTo("GET", cashRegisterPath).size(), 1);
        AppController& app = m_main->registry.get<AppController>();
        QVERIFY(app.cashRegisterOpen());
        QCOMPARE(app.cashRegisterNumber(), std::optional<qint64>(1));
        QCOMPARE(app.cashRegister()->employeeName, QStringLiteral("Julie Bernard"));
        // The title is put together from the register number and the employee name of the record
        // just received.
        QCOMPARE(home->scaffold()->titleLabel()->text(), QStringLiteral("Caisse Korvell n° 1 - Julie Bernard"));
        QVERIFY(home->scaffold()->titleLabel()->isVisible());
    }

    void theFocusedOpenButtonOpensTheRegisterFromTheKeyboard_data() {
        QTest::addColumn<Qt::Key>("key");
        // Qt has separate key codes for the main Return key and the Enter key of the keypad, so
        // each needs its own row.
        QTest::newRow("Entrée") << Qt::Key_Return;
        QTest::newRow("Entrée du pavé") << Qt::Key_Enter;
        QTest::newRow("Espace") << Qt::Key_Space;
    }

    void theFocusedOpenButtonOpensTheRegisterFromTheKeyboard() {
        QFETCH(Qt::Key, key);
        auto* opening = qobject_cast<CashRegisterOpeningPage*>(m_main->window.rootWidget());
        // A widget has keyboard focus only in an active window, so this wait has to come before
        // the focus check.
        QVERIFY(QTest::qWaitForWindowActive(&m_main->window));
        // The test does not set the focus itself: the screen has to give it to the button.
        QTRY_VERIFY(opening->openButton()->hasFocus());
        KeyHelpers::press(*opening->openButton(), key);
        QTRY_COMPARE(m_main->window.rootScreen(), MainApp::RootScreen::Home);
        QCOMPARE(m_backOffice->requestsTo("GET", cashRegisterPath).size(), 1);
    }

    void aFailedOpeningShowsItsErrorAndTheScreenStays() {
        // Replaces the successful answer for this path until scriptOpening() below puts it back
        // for the second try.
        m_backOffice->answer("GET", cashRegisterPath, 500, R"({"detail": "Caisse introuvable"})");
        auto* opening = qobject_cast<CashRegisterOpeningPage*>(m_main->window.rootWidget());
        QVERIFY(QTest::qWaitForWindowActive(&m_main->window));
        opening->openButton()->setFocus();
        // Has to be announced before the message is logged. It is also a check, since Qt Test
        // fails the test when an announced message does not come.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Caisse introuvable")));
        KeyHelpers::press(*opening->openButton(), Qt::Key_Space);

        SnackBar* bar = m_main->window.snackBar();
        // The answer arrives through the event loop, and the optional must hold a message before
        // its text and kind are read.
        QTRY_VERIFY(bar->current().has_value());
        QVERIFY(bar->current()->text.contains(QStringLiteral("Caisse introuvable")));
        QCOMPARE(bar->current()->kind, SnackBar::Kind::Error);
        // Compares pointers: the very same page is still there, not a new one like it.
        QCOMPARE(m_main->window.rootWidget(), opening);
        QVERIFY(!m_main->registry.get<AppController>().cashRegisterOpen());
        // A disabled button ignores keys, so the second try has to wait until the button is
        // enabled again.
        QTRY_VERIFY(opening->openButton()->isEnabled());

        // The cashier tries again once the back-office answers.
        MainWindowFixture::scriptOpening(*m_backOffice);
        KeyHelpers::press(*opening->openButton(), Qt::Key_Space);
        QTRY_COMPARE(m_main->window.rootScreen(), MainApp::RootScreen::Home);
    }

    void theButtonWaitsForTheAnswerBeforeAnotherRequest() {
        auto* opening = qobject_cast<CashRegisterOpeningPage*>(m_main->window.rootWidget());
        // While answers are held the first request stays open, so the second click falls in the
        // middle of it.
        m_backOffice->holdAnswers();
        QTest::mouseClick(opening->openButton(), Qt::LeftButton);
        QTest::mouseClick(opening->openButton(), Qt::LeftButton);
        // Counted by path: the previous main window's VAT request may still come in.
        QTRY_COMPARE(m_backOffice->requestsTo("GET", cashRegisterPath).size(), 1);
        QVERIFY(!opening->openButton()->isEnabled());
        m_backOffice->releaseHeld();
        QTRY_COMPARE(m_main->window.rootScreen(), MainApp::RootScreen::Home);
        // Counted again once the home page is up, so that a second request sent late would show as
        // well.
        QCOMPARE(m_backOffice->requestsTo("GET", cashRegisterPath).size(), 1);
    }

    void theStatusShowsEveryVatCodeAndTheAmountsAsReceived() {
        QVERIFY(m_main->openCashRegister());
        // The main window loaded its own table; this one has a code the register knows nothing of.
        QTRY_VERIFY(!m_backOffice->requestsTo("GET", MainWindowFixture::vatsPath).isEmpty());
        VatController& vats = m_main->registry.get<VatController>();
        // Waits for the table of four codes loaded by the main window. If its answer came after
        // setVats() it could replace the three codes set below.
        QTRY_COMPARE(vats.vats().size(), size_t(4));
        // The order 2, 5, 4 is deliberate input: the rows below have to follow the table's order,
        // not the numeric one.
        vats.setVats({vat("2"), vat("5"), vat("4")});
        // Changed after the opening, so only the status request receives this record, with another
        // employee and other amounts.
        m_backOffice->answer("GET", cashRegisterPath, 200,
                             MainWindowFixture::cashRegisterBody({{"total_payments", "1234.5"},
                                                                  {"employee_name", "Paul Martin"},
                                                                  {"amount_without_tax_4", "100"}}));
        AppController& app = m_main->registry.get<AppController>();
        // Created after the opening, so the changes signalled by the opening itself are not
        // counted.
        QSignalSpy appChanges(&app, &Observable::changed);

        CashRegisterStatusDialog* dialog = openStatus();
        QVERIFY(dialog);
        const auto* body = dialog->findChild<QWidget*>(QStringLiteral("cashRegisterStatusBody"));
        // Amounts keep the form they were sent in: "1234.5" gains no second decimal and "100"
        // gains none at all. Code 5, absent from the record, shows 0. Totals are those received,
        // not sums of the rows: the net amounts would add up to 55.20 + 0 + 100 = 155.20, but
        // 199.20 is shown.
        QCOMPARE(labelTexts(*body), (QStringList{
                                        QStringLiteral("Statut de la caisse"),
                                        QStringLiteral("CA"),
                                        QStringLiteral("HT 2 : "), QStringLiteral("55.20 €"),
                                        QStringLiteral("TVA 2 : "), QStringLiteral("3.04 €"),
                                        QStringLiteral("HT 5 : "), QStringLiteral("0 €"),
                                        QStringLiteral("TVA 5 : "), QStringLiteral("0 €"),
                                        QStringLiteral("HT 4 : "), QStringLiteral("100 €"),
                                        QStringLiteral("TVA 4 : "), QStringLiteral("20.00 €"),
                                        QStringLiteral("Total: 199.20 €"), QStringLiteral("Total: 26.34 €"),
                                        QStringLiteral("Encaissement"),
                                        QStringLiteral("Espece: "), QStringLiteral("50.00 €"),
                                        QStringLiteral("Chèque: "), QStringLiteral("20.00 €"),
                                        QStringLiteral("CB: "), QStringLiteral("80.00 €"),
                                        QStringLiteral("Total: 1234.5 €"),
                                        QStringLiteral("Total Caisse : 1234.5 €"),
                                    }));
        // The fresh record replaces the one held, without telling anyone.
        QCOMPARE(app.cashRegister()->employeeName, QStringLiteral("Paul Martin"));
        QCOMPARE(appChanges.count(), 0);
    }

    void eachOpeningAsksAgain() {
        QVERIFY(m_main->openCashRegister());
        // Forgets the request made by the opening, so the 2 expected below stands for the two
        // status dialogs.
        m_backOffice->clearRequests();
        QVERIFY(openStatus());
        QVERIFY(openStatus());
        QCOMPARE(m_backOffice->requestsTo("GET", cashRegisterPath).size(), 2);
    }

    void withoutVatTableOnlyTheTotalsRemain() {
        // Before the main window's table has arrived, and when the back-office has none.
        m_backOffice->answer("GET", MainWindowFixture::vatsPath, 200, "[]");
        QVERIFY(m_main->openCashRegister());
        CashRegisterStatusDialog* dialog = openStatus();
        QVERIFY(dialog);
        // Looks only inside this part of the dialog, so the dialog's title and the payment rows
        // stay out of the list.
        const QStringList shown = labelTexts(*dialog->findChild<CashRegisterPosition*>());
        QCOMPARE(shown, (QStringList{QStringLiteral("CA"), QStringLiteral("Total: 199.20 €"),
                                     QStringLiteral("Total: 26.34 €")}));
    }

    void aFailedStatusLeavesTheDialogEmptyWithoutMessage() {
        QVERIFY(m_main->openCashRegister());
        // Set once the register is open, so the opening succeeds and the status request alone
        // fails.
        m_backOffice->answer("GET", cashRegisterPath, 500, R"({"detail": "Base indisponible"})");
        // Called directly because openStatus() waits for the content, and the waiting indicator
        // has to be seen before that.
        m_main->window.dialogs().showCashRegisterStatusDialog();
        auto* dialog = m_main->home().findChild<CashRegisterStatusDialog*>();
        QVERIFY(dialog);
        // Checked at once, before the event loop can deliver the answer; the next line waits for
        // the indicator to go.
        QVERIFY(dialog->findChild<QProgressBar*>(QStringLiteral("waitingIndicator")));
        QTRY_VERIFY(!dialog->findChild<QProgressBar*>(QStringLiteral("waitingIndicator")));
        // Not one label: neither headings, amounts nor an error text.
        QVERIFY(dialog->findChildren<QLabel*>().isEmpty());
        QVERIFY(dialog->isVisible());
        QVERIFY(!m_main->window.snackBar()->current().has_value());
    }

private:
    // Opens the status through the dialog controller and waits for its content.
    CashRegisterStatusDialog* openStatus() {
        // Deleted at once, not later, because findChild below returns the first dialog it meets
        // and could otherwise return an old one.
        for (auto* old : m_main->home().findChildren<CashRegisterStatusDialog*>())
            delete old;
        m_main->window.dialogs().showCashRegisterStatusDialog();
        auto* dialog = m_main->home().findChild<CashRegisterStatusDialog*>();
        if (!dialog)
            return nullptr;
        // The spy listens before the event loop runs again, so content brought by the answer is
        // not missed. When the wait times out the caller gets null, which its own check reports.
        QSignalSpy shown(dialog, &CashRegisterStatusDialog::bodyShown);
        return shown.wait() ? dialog : nullptr;
    }
};

KORVELL_TEST_MAIN(CashRegisterTest)
#include "tst_cash_register.moc"
