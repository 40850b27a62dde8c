/*
 * Drives the main window's menu bar with mouse and keyboard and checks what comes of it: tabs,
 * dialogs, focus and menus. The slots ending in _data fill the rows that the slot of the same name
 * then runs through one by one. The dialog checks find what the application opened by scanning its
 * top-level widgets, since the tests hold no pointer to it beforehand. The keyboard tests mostly
 * start from a focused invoice cell, so that they can also prove that no letter reached it and
 * that the focus comes back to it. Keys go to the main window while the bar has the focus, and to
 * the menu itself once it is open.
 */
#include "components/dialogs/cash_register_status_dialog.h"
#include "components/dialogs/end_of_day_dialog.h"
#include "components/menu/my_menu_bar.h"
#include "controllers/app_controller.h"
#include "controllers/custom_tab_controller.h"
#include "gui/screen_controllers/dialog_controller.h"
#include "pages/home_page.h"
#include "support/back_office_test.h"
#include "support/fake_back_office.h"
#include "support/invoice_entry_fixture.h"
#include "support/key_helpers.h"
#include "support/main_window_fixture.h"
#include "support/test_env.h"
#include "listeners/barcode_keyboard_listener.h"
#include "support/test_main.h"
#include "wrappers/custom_scaffold.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// The labels in menu order, which serves two ends: the expected content of the menu, and the way
// from a label to its action by position. "Edition de la feuille de caisse" is at index 7, for
// instance, so the action at 7 is triggered for it. A change in the menu's order must be made here
// too, or the tests trigger the wrong action.
const QStringList endOfDayEntries{
    QStringLiteral("Frais de caisse du jour"),
    QStringLiteral("Journal des ventes"),
    QStringLiteral("Journal des règlements"),
    QStringLiteral("Etat des crédits jour"),
    QStringLiteral("Remise en banque des règlements"),
    QStringLiteral("Bordereau de remise en banque"),
    QStringLiteral("Saisie de la feuille de caisse"),
    QStringLiteral("Edition de la feuille de caisse"),
    QStringLiteral("Remise des espèces"),
    QStringLiteral("Bordereau de remise des espèces"),
    QStringLiteral("Etat des crédits"),
};

// Keeps the order of the list, so that comparing the result checks order and number as well as the
// labels.
template <typename Button>
QStringList texts(const QList<Button*>& buttons) {
    QStringList result;
    for (const Button* button : buttons)
        result << button->text();
    return result;
}

// A plain function wins over the template above when both match equally, so a list of actions
// comes here.
QStringList texts(const QList<QAction*>& actions) {
    QStringList result;
    for (const QAction* action : actions)
        result << action->text();
    return result;
}

// The dialogs the menu opened and that are still open.
template <typename Dialog>
QList<Dialog*> openDialogs() {
    // A dialog with a parent is still a window of its own and so is among the top-level widgets.
    // The visibility check leaves out dialogs that are closed but not yet deleted.
    QList<Dialog*> open;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<Dialog*>(widget); dialog && dialog->isVisible())
            open << dialog;
    return open;
}

// What a key on the menu bar leads to.
enum class Opened { Focus, Menu, Action };

} // namespace

// Lets Opened be a column of a data table and be read back with QFETCH. The macro specialises a Qt
// template and therefore has to stand outside the namespace.
Q_DECLARE_METATYPE(Opened)

class MenuBarTest : public MainWindowTest {
    Q_OBJECT
public:
    MenuBarTest() : MainWindowTest(Start::MainWindow) {}

private Q_SLOTS:
    // Compares whole lists, so an added, missing or moved entry fails just as a renamed one does.
    void theEntriesComeInOrder() {
        MyMenuBar& bar = *m_main->scaffold().menuBar();
        QCOMPARE(texts(bar.entryButtons()),
                 (QStringList{QStringLiteral("Fichier"), QStringLiteral("Etapes de fin de journée"),
                              QStringLiteral("Statut Caisse"), QStringLiteral("Saisie de facture"),
                              QStringLiteral("Commandes en attentes")}));
        QMenu* endOfDay = bar.entryButton(QStringLiteral("Etapes de fin de journée"))->menu();
        QVERIFY(endOfDay);
        QCOMPARE(texts(endOfDay->actions()), endOfDayEntries);
        // With no menu and no action of its own, "Fichier" is the entry that can take the focus
        // without opening anything; the Alt+F and F10 tests count on that.
        QVERIFY(!bar.entryButton(QStringLiteral("Fichier"))->menu());
    }

    // One narrow and one wide window, so that the position cannot be right merely because the
    // entries happen to fill the bar.
    void theNavigationEntriesStayAtTheRightEdge_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("narrow") << 1100;
        QTest::newRow("wide") << 1800;
    }
    void theNavigationEntriesStayAtTheRightEdge() {
        QFETCH(int, width);
        m_main->window.resize(width, 800);
        MyMenuBar& bar = *m_main->scaffold().menuBar();
        QToolButton* orders = bar.entryButton(QStringLiteral("Commandes en attentes"));
        QToolButton* status = bar.entryButton(QStringLiteral("Statut Caisse"));
        // The bar follows the window's new size through its layout, possibly after a few events.
        // The positions below mean nothing until it has the full width.
        QTRY_COMPARE(bar.width(), width);
        // The point (width, 0) is the button's right edge in its own coordinates; mapTo turns it
        // into a position on the bar.
        const int ordersRight = orders->mapTo(&bar, QPoint(orders->width(), 0)).x();
        // Up to 10 pixels of margin are accepted. At a width of 1800 the entry has to end at 1790
        // or further right.
        QVERIFY2(bar.width() - ordersRight <= 10, qPrintable(QString::number(bar.width() - ordersRight)));
        // "Statut Caisse" must end before "Saisie de facture" begins, which keeps it out of the
        // group on the right.
        QVERIFY(status->mapTo(&bar, QPoint(status->width(), 0)).x() <
                bar.entryButton(QStringLiteral("Saisie de facture"))->mapTo(&bar, QPoint()).x());
    }

    // Checks three things together after a click: the controller's current tab, the page on show
    // and the "selected" property of both entries.
    void navigationSwitchesTabsAndMovesTheSelectedLook() {
        auto& tabs = m_main->registry.get<CustomTabController>();
        // Looks the button up afresh on each call. A click can replace the entries, so a button
        // kept from before could be an old one that still carries the old look.
        const auto selected = [this](const QString& label) {
            return m_main->scaffold().menuBar()->entryButton(label)->property("selected").toBool();
        };
        const QString invoice = QStringLiteral("Saisie de facture");
        const QString orders = QStringLiteral("Commandes en attentes");
        QVERIFY(selected(invoice));
        QVERIFY(!selected(orders));

        QTest::mouseClick(m_main->scaffold().menuBar()->entryButton(orders), Qt::LeftButton);
        QCOMPARE(tabs.currentTab(), CustomTabController::ordersTab);
        QCOMPARE(m_main->home().tabSwitcher()->currentWidget()->objectName(), QStringLiteral("ordersTab"));
        QVERIFY(selected(orders));
        QVERIFY(!selected(invoice));

        // A click on the entry that is already selected must change nothing; it must not toggle
        // the tab back.
        QTest::mouseClick(m_main->scaffold().menuBar()->entryButton(orders), Qt::LeftButton);
        QCOMPARE(tabs.currentTab(), CustomTabController::ordersTab);
        QVERIFY(selected(orders));

        QTest::mouseClick(m_main->scaffold().menuBar()->entryButton(invoice), Qt::LeftButton);
        QCOMPARE(tabs.currentTab(), CustomTabController::invoiceTab);
        QVERIFY(selected(invoice));
        QVERIFY(!selected(orders));
        // The replaced entries go once the click is over.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Old buttons waiting for deletion could still be counted as entries, hence the flush just
        // before. Five is the number of labels in theEntriesComeInOrder.
        QCOMPARE(m_main->scaffold().menuBar()->entryButtons().size(), 5);
    }

    // Each row gives the entry to choose, the title its dialog must show and its buttons in order.
    // The title is a column of its own because it can differ from the entry: "Etat des crédits
    // jour" opens "Etat des credits du jour".
    void endOfDayEntriesOpenTheirDocument_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("buttons");
        const QString cancel = QStringLiteral("Annuler");
        const QString print = QStringLiteral("Imprimer");
        const QString pdf = QStringLiteral("Enregistrer en PDF");
        const QString save = QStringLiteral("Enregistrer");
        QTest::newRow("sales journal") << QStringLiteral("Journal des ventes") << QStringLiteral("Journal des ventes")
                                       << QStringList{cancel, print, pdf};
        QTest::newRow("payment journal") << QStringLiteral("Journal des règlements")
                                         << QStringLiteral("Journal des règlements") << QStringList{cancel, print, pdf};
        QTest::newRow("daily credit") << QStringLiteral("Etat des crédits jour")
                                      << QStringLiteral("Etat des credits du jour") << QStringList{cancel};
        QTest::newRow("bank deposit") << QStringLiteral("Remise en banque des règlements")
                                      << QStringLiteral("Remise en banque des règlements") << QStringList{cancel, save};
        QTest::newRow("bank slip") << QStringLiteral("Bordereau de remise en banque")
                                   << QStringLiteral("Bordereau de remise en banque") << QStringList{cancel, print, pdf};
        QTest::newRow("cash sheet") << QStringLiteral("Saisie de la feuille de caisse")
                                    << QStringLiteral("Saisie de la feuille de caisse")
                                    << QStringList{cancel, print, pdf, save};
        QTest::newRow("cash deposit") << QStringLiteral("Remise des espèces") << QStringLiteral("Remise des espèces")
                                      << QStringList{cancel, save};
        QTest::newRow("cash slip") << QStringLiteral("Bordereau de remise des espèces")
                                   << QStringLiteral("Bordereau de remise des espèces")
                                   << QStringList{cancel, print, pdf};
        QTest::newRow("credit") << QStringLiteral("Etat des crédits") << QStringLiteral("Etat des credits")
                                << QStringList{cancel};
    }
    // Opens the document twice, to try both ways out: first by its save or cancel button, then by
    // Escape.
    void endOfDayEntriesOpenTheirDocument() {
        QFETCH(QString, entry);
        QFETCH(QString, title);
        QFETCH(QStringList, buttons);

        EndOfDayDialog* dialog = chooseEndOfDayEntry(entry);
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("dialogTitle"))->text(), title);
        QCOMPARE(dialog->windowTitle(), title);
        QCOMPARE(dialog->parentWidget(), &m_main->home());
        QVERIFY(dialog->isModal());
        // The page behind stays the screen context while the dialog is open.
        QCOMPARE(m_main->window.dialogs().screenContext(), &m_main->home());
        QStringList shown;
        // findChildren also descends into nested widgets. Keeping the direct children leaves the
        // dialog's own buttons and drops those that belong to its content.
        for (const QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->parentWidget() == dialog)
                shown << button->text();
        QCOMPARE(shown, buttons);

        // "Enregistrer" of a form saves what it holds and closes.
        QPointer<EndOfDayDialog> watched = dialog;
        // The pointer turns null when the dialog is destroyed, so waiting for it proves that the
        // dialog is deleted and not just hidden. Forms go out through their save button, the other
        // documents through cancel.
        if (dialog->saveButton()) {
            QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
            QTRY_VERIFY(!watched);
        } else {
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
            QTRY_VERIFY(!watched);
        }

        // Escape closes it too, and goes no further than the dialog.
        dialog = chooseEndOfDayEntry(entry);
        // chooseEndOfDayEntry gives null unless exactly one such dialog is open, so this also
        // shows that the first one is gone.
        QVERIFY(dialog);
        watched = dialog;
        // The key below is sent to the window and handed on to its focused widget, so the window
        // has to be active first.
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
        QTRY_VERIFY(!watched);
    }

    // Looks for any QDialog, not just EndOfDayDialog, so a dialog of another kind would be noticed
    // too.
    void theEntriesWithoutActionOpenNothing() {
        MyMenuBar& bar = *m_main->scaffold().menuBar();
        QTest::mouseClick(bar.entryButton(QStringLiteral("Fichier")), Qt::LeftButton);
        QMenu* endOfDay = bar.entryButton(QStringLiteral("Etapes de fin de journée"))->menu();
        // trigger() runs the action without the menu having to be shown.
        endOfDay->actions().at(endOfDayEntries.indexOf(QStringLiteral("Edition de la feuille de caisse")))->trigger();
        QCOMPARE(openDialogs<QDialog>().size(), 0);
    }

    // The dialog is modal, yet the click has to return while it is open. A dialog run with a
    // blocking exec() would hold the test at the click.
    void statutCaisseOpensTheStatusOverTheMainWindow() {
        MyMenuBar& bar = *m_main->scaffold().menuBar();
        QTest::mouseClick(bar.entryButton(QStringLiteral("Statut Caisse")), Qt::LeftButton);
        const auto dialogs = openDialogs<CashRegisterStatusDialog>();
        QCOMPARE(dialogs.size(), 1);
        QCOMPARE(dialogs.first()->parentWidget(), &m_main->home());
        QVERIFY(dialogs.first()->isModal());
    }

    // Alt with an entry's letter opens it from the invoice grid: its menu, its action, or the
    // focus on it when it has neither. The letter is typed nowhere, and is no scanner's.
    void altWithALetterOpensItsEntry_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<Opened>("opened");
        QTest::newRow("Alt+F") << int(Qt::Key_F) << QStringLiteral("Fichier") << Opened::Focus;
        QTest::newRow("Alt+E") << int(Qt::Key_E) << QStringLiteral("Etapes de fin de journée") << Opened::Menu;
        QTest::newRow("Alt+S") << int(Qt::Key_S) << QStringLiteral("Statut Caisse") << Opened::Action;
        QTest::newRow("Alt+A") << int(Qt::Key_A) << QStringLiteral("Saisie de facture") << Opened::Action;
        QTest::newRow("Alt+C") << int(Qt::Key_C) << QStringLiteral("Commandes en attentes") << Opened::Action;
    }
    void altWithALetterOpensItsEntry() {
        QFETCH(int, key);
        QFETCH(QString, entry);
        QFETCH(Opened, opened);
        QLineEdit* cell = focusTheGrid();
        QVERIFY(cell);
        QToolButton* button = bar().entryButton(entry);
        // The Qt key codes of the letters A to Z equal their capital characters, so
        // QChar(Qt::Key_F) is "F" and the expected tooltip is "Alt+F".
        QCOMPARE(button->toolTip(), QStringLiteral("Alt+") + QChar(key));
        // Set up before the key press, so that the click it causes is recorded.
        QSignalSpy clicked(button, &QToolButton::clicked);

        QTest::keyClick(m_main->window.windowHandle(), Qt::Key(key), Qt::AltModifier);
        switch (opened) {
        case Opened::Focus:
            QVERIFY(button->hasFocus());
            break;
        case Opened::Menu:
            QTRY_VERIFY(button->menu()->isVisible());
            // A menu opened from the keyboard starts with its first action active, so that Enter
            // or the arrows work at once.
            QCOMPARE(button->menu()->activeAction(), button->menu()->actions().front());
            break;
        case Opened::Action:
            // Exactly one click: the shortcut must neither miss the action nor run it twice.
            QCOMPARE(clicked.size(), 1);
            break;
        }
        // The cell had the keyboard when the key came, so a letter let through would show up here
        // or among the scanner's characters.
        QCOMPARE(cell->text(), QString());
        QVERIFY(m_main->scaffold().barcodeListener().scannedChars().isEmpty());
    }

    // An Alt with a letter that no entry has is no text either.
    void altWithAnotherLetterTypesNothing() {
        // Z belongs to no entry, so nothing takes the focus away and the cell must keep it.
        QLineEdit* cell = focusTheGrid();
        QVERIFY(cell);
        QTest::keyClick(m_main->window.windowHandle(), Qt::Key_Z, Qt::AltModifier);
        QCOMPARE(cell->text(), QString());
        QVERIFY(cell->hasFocus());
    }

    // F10 takes the keyboard to "Fichier"; Left and Right move along the bar, Down opens a
    // menu, Up and Down move in it, Left and Right go on to the neighbouring entries (opening
    // a menu, focusing an entry without one); Escape gives the keyboard back to the grid.
    void f10ArrowsAndEscapeWalkTheBar() {
        // One long walk in which each step starts from the state the step before left, so the
        // order of the key presses matters.
        QLineEdit* cell = focusTheGrid();
        QVERIFY(cell);
        QMenu* endOfDay = bar().entryButton(QStringLiteral("Etapes de fin de journée"))->menu();
        // Gives an empty text when the focus is on something other than a tool button, so a lost
        // focus fails the comparison instead of crashing.
        const auto focusedEntry = [] {
            auto* button = qobject_cast<QToolButton*>(QApplication::focusWidget());
            return button ? button->text() : QString();
        };
        pressOnMain(Qt::Key_F10);
        QCOMPARE(focusedEntry(), QStringLiteral("Fichier"));
        // Left from the first entry wraps round to the last one.
        pressOnMain(Qt::Key_Left);
        QCOMPARE(focusedEntry(), QStringLiteral("Commandes en attentes"));
        // The first Right wraps back to "Fichier", the second goes on to the entry with the menu.
        pressOnMain(Qt::Key_Right);
        pressOnMain(Qt::Key_Right);
        QCOMPARE(focusedEntry(), QStringLiteral("Etapes de fin de journée"));
        // Reaching an entry by arrow gives it the focus and leaves its menu closed until Down or
        // Return.
        QVERIFY(!endOfDay->isVisible());

        pressOnMain(Qt::Key_Down);
        QTRY_VERIFY(endOfDay->isVisible());
        // The first action is already active when the menu opens, so one Down leads to index 1,
        // "Journal des ventes".
        KeyHelpers::press(*endOfDay, Qt::Key_Down);
        QCOMPARE(endOfDay->activeAction()->text(), endOfDayEntries.at(1));
        KeyHelpers::press(*endOfDay, Qt::Key_Right);
        QTRY_VERIFY(!endOfDay->isVisible());
        // Leaving the menu to the right focuses "Statut Caisse" without running its action; the
        // check for open dialogs that follows confirms it.
        QCOMPARE(focusedEntry(), QStringLiteral("Statut Caisse"));
        QCOMPARE(openDialogs<QDialog>().size(), 0);
        pressOnMain(Qt::Key_Left);
        QCOMPARE(focusedEntry(), QStringLiteral("Etapes de fin de journée"));
        // Return opens the focused entry's menu just as Down does.
        pressOnMain(Qt::Key_Return);
        QTRY_VERIFY(endOfDay->isVisible());
        KeyHelpers::press(*endOfDay, Qt::Key_Left);
        QTRY_VERIFY(!endOfDay->isVisible());
        QCOMPARE(focusedEntry(), QStringLiteral("Fichier"));

        pressOnMain(Qt::Key_Escape);
        // The focus goes back to the very cell that had it before F10, and none of the keys left a
        // text there.
        QVERIFY(cell->hasFocus());
        QCOMPARE(cell->text(), QString());

        // Escape in an open menu closes it and gives the keyboard back as well.
        QTest::keyClick(m_main->window.windowHandle(), Qt::Key_E, Qt::AltModifier);
        QTRY_VERIFY(endOfDay->isVisible());
        KeyHelpers::press(*endOfDay, Qt::Key_Escape);
        QTRY_VERIFY(!endOfDay->isVisible());
        QVERIFY(cell->hasFocus());
    }

    // F10 again leaves the bar; with no focus before, the keyboard goes back to nothing.
    void f10AgainLeavesTheBar() {
        // Without a focused widget at the start, the bar has nothing to give the keyboard back to
        // when it is left.
        if (QWidget* focus = QApplication::focusWidget())
            focus->clearFocus();
        pressOnMain(Qt::Key_F10);
        QVERIFY(bar().entryButton(QStringLiteral("Fichier"))->hasFocus());
        pressOnMain(Qt::Key_F10);
        // The focus widget may be null here. isAncestorOf gives false for null, so the check holds
        // in that case as well.
        QVERIFY(!bar().isAncestorOf(QApplication::focusWidget()));
    }

    // Enter on a menu's action runs it; the document opens over the grid, and once it is closed
    // the keyboard is back in the grid.
    void enterInAMenuOpensTheDocument() {
        QLineEdit* cell = focusTheGrid();
        QVERIFY(cell);
        QTest::keyClick(m_main->window.windowHandle(), Qt::Key_E, Qt::AltModifier);
        QMenu* endOfDay = bar().entryButton(QStringLiteral("Etapes de fin de journée"))->menu();
        QTRY_VERIFY(endOfDay->isVisible());
        // Down moves from the first action to the second, so Return must open the document at
        // index 1.
        KeyHelpers::press(*endOfDay, Qt::Key_Down);
        KeyHelpers::press(*endOfDay, Qt::Key_Return);
        QTRY_COMPARE(openDialogs<EndOfDayDialog>().size(), 1);
        EndOfDayDialog* dialog = openDialogs<EndOfDayDialog>().first();
        QCOMPARE(dialog->windowTitle(), endOfDayEntries.at(1));
        QPointer<EndOfDayDialog> watched = dialog;
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
        QTRY_VERIFY(!watched);
        // The focus can return to the cell only after the main window is active again, hence the
        // wait.
        QTRY_VERIFY(cell->hasFocus());
    }

private:
    // Asks the scaffold each time instead of keeping the pointer.
    MyMenuBar& bar() { return *m_main->scaffold().menuBar(); }
    void pressOnMain(Qt::Key key) { KeyHelpers::press(m_main->window, key); }
    // The first cell of a new invoice, with the keyboard in it.
    QLineEdit* focusTheGrid() {
        // Choosing a client is what leads to the focused cell. The focus may arrive later, so it
        // is waited for; on a timeout the result is null, which the callers check with QVERIFY.
        InvoiceEntryFixture::chooseClient(*m_main);
        if (!QTest::qWaitFor([] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr; }))
            return nullptr;
        return qobject_cast<QLineEdit*>(QApplication::focusWidget());
    }

    // Triggers the entry's action directly and returns the one dialog it opened, or null when
    // there is none or more than one. The entry must be one of endOfDayEntries: indexOf gives -1
    // for any other text, and at() takes no negative index.
    EndOfDayDialog* chooseEndOfDayEntry(const QString& entry) {
        QMenu* endOfDay = m_main->scaffold().menuBar()->entryButton(QStringLiteral("Etapes de fin de journée"))->menu();
        endOfDay->actions().at(endOfDayEntries.indexOf(entry))->trigger();
        const auto open = openDialogs<EndOfDayDialog>();
        return open.size() == 1 ? open.first() : nullptr;
    }
};

// The class with Q_OBJECT is declared in a source file, so the code that moc generates for it is
// included right after.
KORVELL_TEST_MAIN(MenuBarTest)
#include "tst_menu_bar.moc"
