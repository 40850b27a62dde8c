/*
 * Runs the real main window, set up by the shared fixture, and checks its tabs, header, progress
 * bar and above all the way its keys travel. The key tests first put the focus inside the invoice
 * tab or nowhere, then send keys to the window and look at what came of them: commands run,
 * changes signalled by AppController, and keys that arrived at the window unconsumed. Commands are
 * replaced by recorders that write a name into a list, so no real invoice work is needed. The last
 * tests run the same keys from the action bar's buttons, in the main window and in a separate
 * dialog.
 */
#include "controllers/app_controller.h"
#include "controllers/custom_tab_controller.h"
#include "gui/screen_controllers/dialog_controller.h"
#include "pages/home_page.h"
#include "controllers/vat_controller.h"
#include "support/back_office_test.h"
#include "support/fake_back_office.h"
#include "support/key_helpers.h"
#include "support/main_window_fixture.h"
#include "support/test_env.h"
#include "support/test_main.h"
#include "components/buttons/action_button.h"
#include "wrappers/action_list.h"
#include "wrappers/custom_scaffold.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include <memory>
#include <optional>

namespace {

// Counts the key presses that reach the window widget itself, where keys nobody consumed end.
class KeysReachingTheWindow : public QObject {
public:
    explicit KeysReachingTheWindow(QWidget& window) : m_window(window) { window.installEventFilter(this); }
    QList<int> keys;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Auto-repeats arrive as key presses too and are counted as well, which
        // functionKeysRunTheirInvoiceCommand relies on.
        if (watched == &m_window && event->type() == QEvent::KeyPress)
            keys.append(static_cast<QKeyEvent*>(event)->key());
        // Returning false lets the event go on as if the filter were not there: it watches and
        // takes nothing.
        return false;
    }

private:
    QWidget& m_window;
};

// A control inside the invoice tab that takes the focus and leaves every key to its parents,
// as most of the invoice entry's controls do with the function keys.
QWidget* focusProbeInsideTheFrame(MainWindow& main) {
    QWidget* tab = main.home().tabSwitcher()->widget(CustomTabController::invoiceTab);
    // A plain QWidget ignores key presses, and Qt then offers them to its parent, and so on
    // upwards. The tab owns the probe.
    auto* probe = new QWidget(tab);
    probe->setObjectName(QStringLiteral("focusProbe"));
    probe->setFocusPolicy(Qt::StrongFocus);
    probe->show();
    return probe;
}

enum class FocusPlace { InsideTheFrame, Nowhere };

} // namespace

// Needed for FocusPlace to be used as a column type in the test data. It has to stand at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(FocusPlace)

class HomePageTest : public MainWindowTest {
    Q_OBJECT
public:
    HomePageTest() : MainWindowTest(Start::MainWindow) {}

private Q_SLOTS:
    void theMainWindowBecomesTheDialogHostAndLoadsTheVatTable() {
        HomePage& home = m_main->home();
        QCOMPARE(m_main->window.dialogs().mainWindow(), &home);
        QStackedWidget* tabs = home.tabSwitcher();
        QVERIFY(tabs && home.isAncestorOf(tabs));
        QCOMPARE(tabs->currentIndex(), CustomTabController::invoiceTab);
        // The table may arrive after the window is up, so its size is polled rather than read
        // once.
        QTRY_COMPARE(m_main->registry.get<VatController>().vats().size(), size_t(4));
    }

    void theOrdersBoardIsBuiltOnceWhenFirstShown() {
        QStackedWidget* tabs = m_main->home().tabSwitcher();
        QCOMPARE(tabs->count(), 1);
        auto& tabController = m_main->registry.get<CustomTabController>();
        // The first visit must raise the count from 1 to 2 and the second must leave it at 2. A
        // board built again on each visit would make it 3.
        for (int visit = 0; visit < 2; ++visit) {
            tabController.navigateToOrders();
            QCOMPARE(tabs->count(), 2);
            QCOMPARE(tabs->currentWidget()->objectName(), QStringLiteral("ordersTab"));
            QVERIFY(tabs->currentWidget()->isVisible());
            tabController.navigateToInvoice();
            QCOMPARE(tabs->currentIndex(), CustomTabController::invoiceTab);
        }
    }

    void theHeaderNamesTheRegisterAndTheEmployee() {
        CustomScaffold& scaffold = m_main->scaffold();
        QCOMPARE(scaffold.titleLabel()->text(), QStringLiteral("Caisse Korvell n° 1 - Julie Bernard"));
        QCOMPARE(scaffold.weekAndDateLabel()->text(), CustomScaffold::weekAndDate(QDate::currentDate()));
        const auto* logo = scaffold.findChild<QLabel*>(QStringLiteral("logo"));
        QVERIFY(logo);
        QCOMPARE(logo->pixmap().height(), 50);
    }

    void weekAndDate_data() {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("expected");
        QTest::newRow("summer") << QDate(2025, 7, 5) << QStringLiteral("Semaine n° 27  -  05/07/2025   - ");
        // Weeks follow ISO 8601, so the week can belong to a different year than the date beside
        // it. 30/12/2024 is the Monday of week 1 of 2025, and 03/01/2021 is the Sunday of week 53
        // of 2020.
        QTest::newRow("late December in week 1")
            << QDate(2024, 12, 30) << QStringLiteral("Semaine n° 1  -  30/12/2024   - ");
        QTest::newRow("early January in week 53")
            << QDate(2021, 1, 3) << QStringLiteral("Semaine n° 53  -  03/01/2021   - ");
    }
    void weekAndDate() {
        QFETCH(QDate, today);
        QFETCH(QString, expected);
        QCOMPARE(CustomScaffold::weekAndDate(today), expected);
    }

    void theProgressBarFollowsLoadingWithoutRebuilding() {
        AppController& app = m_main->registry.get<AppController>();
        // A QPointer turns null when its widget is deleted, so the last comparison fails if the
        // page was replaced while loading, not just if the root widget differs.
        QPointer<QWidget> home = &m_main->home();
        QProgressBar* bar = m_main->scaffold().progressBar();
        QVERIFY(!bar->isVisible());
        // Being busy lasts as long as this object. Holding it in an optional lets the test end it
        // at a chosen moment with reset(), without an extra scope.
        std::optional<AppController::Busy> busy(std::in_place, app);
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->y(), 0);
        QCOMPARE(bar->height(), 10);
        busy.reset();
        QVERIFY(!bar->isVisible());
        // Carries out deletions that are still queued. A page discarded with deleteLater() would
        // otherwise still be alive here, and the check below could miss it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(m_main->window.rootWidget(), home.data());
    }

    void holdingF1StartsOneNewInvoice_data() { focusPlaces(); }
    void holdingF1StartsOneNewInvoice() {
        QFETCH(FocusPlace, place);
        placeFocus(place);
        // A new invoice shows as a change signal of AppController, so the number of signals stands
        // for the number of invoices started.
        QSignalSpy resets(&m_main->registry.get<AppController>(), &Observable::changed);
        QWindow* window = m_main->window.windowHandle();

        // The last argument marks an auto-repeat. This is a key held down: one real press, five
        // repeats, one release, and the whole must count as a single new invoice.
        QTest::simulateEvent(window, true, Qt::Key_F1, Qt::NoModifier, QString(), false);
        for (int repeat = 0; repeat < 5; ++repeat)
            QTest::simulateEvent(window, true, Qt::Key_F1, Qt::NoModifier, QString(), true);
        QTest::simulateEvent(window, false, Qt::Key_F1, Qt::NoModifier, QString(), false);
        QCOMPARE(resets.count(), 1);

        // A second real press after the release must work again, bringing the count to 2. Ignoring
        // repeats must not turn into ignoring the key.
        KeyHelpers::press(m_main->window, Qt::Key_F1);
        QCOMPARE(resets.count(), 2);
        // A new invoice keeps the tab.
        QCOMPARE(m_main->registry.get<CustomTabController>().currentTab(), CustomTabController::invoiceTab);
    }

    void consumedKeysGoNoFurther_data() {
        QTest::addColumn<FocusPlace>("place");
        QTest::addColumn<int>("key");
        // Eight keys with two focus places give sixteen rows. These are keys the frame takes
        // without starting an invoice or changing the page; the ones that run a command have their
        // own test.
        const QList<std::pair<const char*, Qt::Key>> keys{
            {"Escape", Qt::Key_Escape}, {"Delete", Qt::Key_Delete}, {"F2", Qt::Key_F2},   {"F3", Qt::Key_F3},
            {"F7", Qt::Key_F7},         {"F8", Qt::Key_F8},         {"F10", Qt::Key_F10}, {"F11", Qt::Key_F11}};
        for (const auto& [name, key] : keys) {
            QTest::addRow("%s, focus inside the frame", name) << FocusPlace::InsideTheFrame << int(key);
            QTest::addRow("%s, no focus", name) << FocusPlace::Nowhere << int(key);
        }
    }
    void consumedKeysGoNoFurther() {
        QFETCH(FocusPlace, place);
        QFETCH(int, key);
        placeFocus(place);
        KeysReachingTheWindow reaching(m_main->window);
        QSignalSpy appChanges(&m_main->registry.get<AppController>(), &Observable::changed);

        KeyHelpers::press(m_main->window, Qt::Key(key));
        // Consumed means three things here: the key did not reach the window, AppController
        // signalled no change, and the home page is still the root widget.
        QCOMPARE(reaching.keys, QList<int>());
        QCOMPARE(appChanges.count(), 0);
        QCOMPARE(m_main->window.rootWidget(), &m_main->home());

        // A key the frame leaves alone does travel on: the counter sees what it should.
        KeyHelpers::press(m_main->window, Qt::Key_F5);
        QCOMPARE(reaching.keys, QList<int>{Qt::Key_F5});
    }

    void anInputThatConsumesDeleteKeepsDoingSo() {
        QWidget* tab = m_main->home().tabSwitcher()->widget(0);
        auto* input = new QLineEdit(QStringLiteral("abc"), tab);
        input->show();
        input->setFocus();
        // With the cursor before the "a", Delete turns "abc" into "bc". The frame consumes Delete
        // when the focused control leaves it alone, so an unchanged text would mean that it took
        // the key ahead of the input.
        input->setCursorPosition(0);
        QTRY_VERIFY(input->hasFocus());
        KeyHelpers::press(*input, Qt::Key_Delete);
        QCOMPARE(input->text(), QStringLiteral("bc"));
    }

    void functionKeysRunTheirInvoiceCommand_data() {
        QTest::addColumn<FocusPlace>("place");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("command");
        const QList<std::tuple<const char*, Qt::Key, QString>> keys{
            {"F4", Qt::Key_F4, QStringLiteral("waiting orders")},
            {"F6", Qt::Key_F6, QStringLiteral("comment")},
            {"F9", Qt::Key_F9, QStringLiteral("save, no payment")},
            {"F12", Qt::Key_F12, QStringLiteral("save, then payment")}};
        for (const auto& [name, key, command] : keys) {
            QTest::addRow("%s, focus inside the frame", name) << FocusPlace::InsideTheFrame << int(key) << command;
            QTest::addRow("%s, no focus", name) << FocusPlace::Nowhere << int(key) << command;
        }
    }
    void functionKeysRunTheirInvoiceCommand() {
        QFETCH(FocusPlace, place);
        QFETCH(int, key);
        QFETCH(QString, command);
        QStringList ran;
        // Installed before any key is sent; the next test leaves this out to see what happens
        // without commands.
        recordInvoiceCommands(ran);
        placeFocus(place);
        KeysReachingTheWindow reaching(m_main->window);
        QWindow* window = m_main->window.windowHandle();

        // A press, one repeat and a release. The command must run once, so a key held down does
        // not save the invoice twice.
        QTest::simulateEvent(window, true, key, Qt::NoModifier, QString(), false);
        QTest::simulateEvent(window, true, key, Qt::NoModifier, QString(), true);
        QTest::simulateEvent(window, false, key, Qt::NoModifier, QString(), false);
        QCOMPARE(ran, QStringList{command});
        // The key-down is the frame's; its repeat is nobody's and travels on.
        QCOMPARE(reaching.keys, QList<int>{key});
    }

    void functionKeysWithoutTheirCommandYetAreStillConsumed() {
        KeysReachingTheWindow reaching(m_main->window);
        placeFocus(FocusPlace::InsideTheFrame);
        // No commands were set here, so there is nothing to run. The keys must still stop at the
        // frame, which keeps their meaning the same for the rest of the window.
        for (Qt::Key key : {Qt::Key_F4, Qt::Key_F6, Qt::Key_F9, Qt::Key_F12})
            KeyHelpers::press(m_main->window, key);
        QCOMPARE(reaching.keys, QList<int>());
    }

    // The bar under the grid runs the frame's own key actions, handed in by the main window.
    void enterOnAnActionBarButtonRunsItsInvoiceCommand_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("command");
        // The number is the button's place in the bar, which starts with F1 at 0: F4 is 1 and F12
        // is 4. F1 is left out because it runs none of the recorded commands. A change in the
        // bar's order has to be followed here.
        QTest::newRow("F4") << 1 << QStringLiteral("waiting orders");
        QTest::newRow("F6") << 2 << QStringLiteral("comment");
        QTest::newRow("F9") << 3 << QStringLiteral("save, no payment");
        QTest::newRow("F12") << 4 << QStringLiteral("save, then payment");
    }
    void enterOnAnActionBarButtonRunsItsInvoiceCommand() {
        QFETCH(int, button);
        QFETCH(QString, command);
        QStringList ran;
        recordInvoiceCommands(ran);
        QVERIFY(QTest::qWaitForWindowActive(&m_main->window));
        auto* bar = m_main->home().findChild<ActionList*>();
        QVERIFY(bar);
        ActionButton* pressed = bar->buttons().at(button);
        pressed->setFocus();
        QTRY_VERIFY(pressed->hasFocus());
        KeyHelpers::press(*pressed, Qt::Key_Return);
        QCOMPARE(ran, QStringList{command});
    }

    // Wherever it is placed, an action bar runs the keys through what it was handed: in a dialog
    // over the main window, far from any frame, Enter on a button runs its key there.
    void anActionBarInADialogRunsTheKeysItWasHanded() {
        QList<int> keys;
        auto* dialog = new QDialog(&m_main->window);
        // Closing the dialog at the end also deletes it, together with the bar and the callback
        // that refers to the local list of keys.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // The bar gets nothing but this function, so the keys in the list can come from no frame.
        auto* bar = new ActionList([&keys](int key) { keys << key; }, dialog);
        dialog->open();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        for (ActionButton* button : bar->buttons()) {
            button->setFocus();
            QTRY_VERIFY(button->hasFocus());
            KeyHelpers::press(*button, Qt::Key_Return);
        }
        // Each once: the dialog's own Enter on its default button does not press it a second time.
        QCOMPARE(keys, (QList<int>{Qt::Key_F1, Qt::Key_F4, Qt::Key_F6, Qt::Key_F9, Qt::Key_F12}));
        dialog->close();
    }

private:
    // The frame's invoice commands write what they would run into `ran`.
    void recordInvoiceCommands(QStringList& ran) {
        // The order of the three functions matters, as they are matched to the members of
        // InvoiceCommands by position. They keep a reference to the caller's list, so no command
        // may run after that list is gone.
        m_main->scaffold().setInvoiceCommands(InvoiceCommands{
            [&ran] { ran << QStringLiteral("waiting orders"); },
            [&ran] { ran << QStringLiteral("comment"); },
            [&ran](bool showPayment) {
                // F9 and F12 share one save command and differ in the flag: false for F9, true for
                // F12. Separate names let a test notice the two being swapped.
                ran << (showPayment ? QStringLiteral("save, then payment") : QStringLiteral("save, no payment"));
            },
        });
    }

    // Shared by tests that need no column but the place. Those that also vary the key build their
    // own table, with the same column name, so that placeFocus() can serve them all.
    void focusPlaces() {
        QTest::addColumn<FocusPlace>("place");
        QTest::newRow("focus inside the frame") << FocusPlace::InsideTheFrame;
        QTest::newRow("no focus") << FocusPlace::Nowhere;
    }

    // Must run before the keys are sent. A failed check in here leaves this helper only; the test
    // function itself carries on, already marked as failed.
    void placeFocus(FocusPlace place) {
        QVERIFY(QTest::qWaitForWindowActive(&m_main->window));
        if (place == FocusPlace::InsideTheFrame) {
            QWidget* probe = focusProbeInsideTheFrame(*m_main);
            probe->setFocus();
            QTRY_VERIFY(probe->hasFocus());
        } else {
            if (QWidget* focused = QApplication::focusWidget())
                focused->clearFocus();
            // The application as a whole must have no focus widget, so the key starts at the
            // window and not at a control inside the frame. This is the case where a frame that
            // merely waited for keys from its children would miss them.
            QTRY_VERIFY(!QApplication::focusWidget());
        }
    }
};

KORVELL_TEST_MAIN(HomePageTest)
#include "tst_home_page.moc"
