/*
 * Drives SnackBarService with widgets from real windows and dialogs, then reads the outcome from
 * the SnackBar that should have received the message. The service finds a bar from the widget it
 * is given, writes a console line and hands over the message; the bar shows one message at a time
 * and queues the rest. Each expected console line is registered before the call that writes it,
 * because Qt Test only matches messages that come later and fails the test if one never comes.
 */
#include "core/app_error.h"
#include "gui/screen_services/snack_bar_service.h"
#include "support/test_main.h"
#include "ui_kit/snack_bar.h"

#include <QDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <array>
#include <functional>

using namespace std::chrono_literals;

// Lets a Kind travel through a test data column and come back out in QFETCH.
Q_DECLARE_METATYPE(SnackBar::Kind)

namespace {

// A window with its message bar and one input inside, as a screen would have.
struct WindowWithBar {
    // Declared first because the bar and the input take its address as their parent; it also
    // deletes them when it is destroyed.
    QWidget window;
    SnackBar* bar = new SnackBar(&window);
    QLineEdit* input = new QLineEdit(&window);

    WindowWithBar() {
        (new QVBoxLayout(&window))->addWidget(input);
        window.resize(800, 600);
        window.show();
    }
};

using ShowCall = std::function<void(QWidget*)>;

// Two windows open side by side, each with its bar; over the first a dialog with a bar of its
// own and, over that dialog, a picker without one; over the second a dialog without a bar.
struct TwoWindowsWithDialogs {
    // Both windows must come before the dialogs, whose initialisers use them as parents.
    // Everything created with new below is owned through those parents.
    WindowWithBar first;
    WindowWithBar second;
    QDialog* dialogWithBar = new QDialog(&first.window);
    SnackBar* dialogBar = new SnackBar(dialogWithBar);
    QLineEdit* dialogField = new QLineEdit(dialogWithBar);
    // Its parent is the dialog, not the window, so the nearest bar above the picker's field is the
    // dialog's.
    QDialog* picker = new QDialog(dialogWithBar);
    QLineEdit* pickerField = new QLineEdit(picker);
    QDialog* dialogWithoutBar = new QDialog(&second.window);
    QLineEdit* barlessField = new QLineEdit(dialogWithoutBar);

    TwoWindowsWithDialogs() {
        // show() returns at once, so all three dialogs can be open together.
        for (QDialog* dialog : {dialogWithBar, picker, dialogWithoutBar})
            dialog->show();
    }

    // The values index the arrays in field() and bar(), so a new place needs an entry at the same
    // position in both.
    enum Place { FirstWindow, SecondWindow, DialogWithBar, PickerOverIt, DialogWithoutBar };
    QWidget* field(Place place) {
        const std::array<QWidget*, 5> fields{first.input, second.input, dialogField, pickerField, barlessField};
        return fields.at(place);
    }
    // Gives the bar expected for a place, not necessarily one inside it: the picker maps to the
    // bar of the dialog beneath it, and the barless dialog to the bar of the second window.
    SnackBar* bar(Place place) {
        const std::array<SnackBar*, 5> bars{first.bar, second.bar, dialogBar, dialogBar, second.bar};
        return bars.at(place);
    }
    // Holds each bar once, unlike the table above, so a test can check that the others stayed
    // empty.
    std::array<SnackBar*, 3> allBars() const { return {first.bar, second.bar, dialogBar}; }
};

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name without that ending.
class SnackBarTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // An AppError is shown with the prefix "Exception: ", or as the bare word "Exception" when it
    // has no message, while a plain string is shown unchanged. Errors stay 15 seconds and are
    // logged as warnings; the other kinds stay 4 seconds and are logged as information.
    void eachKindHasItsTextDurationAndConsoleLine_data() {
        QTest::addColumn<ShowCall>("call");
        QTest::addColumn<QString>("expectedText");
        QTest::addColumn<SnackBar::Kind>("expectedKind");
        QTest::addColumn<int>("expectedSeconds");
        QTest::addColumn<int>("consoleType");

        QTest::newRow("error object shows its text form")
            << ShowCall([](QWidget* c) { SnackBarService::showError(c, AppError(QStringLiteral("Identifiants invalides"))); })
            << "Exception: Identifiants invalides" << SnackBar::Kind::Error << 15 << int(QtWarningMsg);
        QTest::newRow("error without message")
            << ShowCall([](QWidget* c) { SnackBarService::showError(c, AppError()); }) << "Exception"
            << SnackBar::Kind::Error << 15 << int(QtWarningMsg);
        QTest::newRow("plain error text is shown as is")
            << ShowCall([](QWidget* c) { SnackBarService::showError(c, QStringLiteral("Aucune facture sélectionnée")); })
            << "Aucune facture sélectionnée" << SnackBar::Kind::Error << 15 << int(QtWarningMsg);
        QTest::newRow("not found") << ShowCall([](QWidget* c) { SnackBarService::showNotFound(c); })
                                   << "La ressource demandée n'a pas été trouvée" << SnackBar::Kind::NotFound << 4
                                   << int(QtInfoMsg);
        QTest::newRow("success")
            << ShowCall([](QWidget* c) { SnackBarService::showSuccess(c, QStringLiteral("Paiement effectué")); })
            << "Paiement effectué" << SnackBar::Kind::Success << 4 << int(QtInfoMsg);
    }
    void eachKindHasItsTextDurationAndConsoleLine() {
        QFETCH(ShowCall, call);
        QFETCH(QString, expectedText);
        QFETCH(SnackBar::Kind, expectedKind);
        QFETCH(int, expectedSeconds);
        QFETCH(int, consoleType);

        WindowWithBar screen;
        QSignalSpy shown(screen.bar, &SnackBar::messageShown);
        QTest::ignoreMessage(QtMsgType(consoleType), expectedText.toUtf8().constData());
        call(screen.input);

        // Checked first because the lines below dereference the current message.
        QVERIFY(screen.bar->current());
        QCOMPARE(screen.bar->current()->text, expectedText);
        QCOMPARE(screen.bar->current()->kind, expectedKind);
        // The row holds whole seconds, so 15 is compared as 15000 ms.
        QCOMPARE(screen.bar->currentDuration(), std::chrono::milliseconds(std::chrono::seconds(expectedSeconds)));
        QCOMPARE(screen.bar->text(), expectedText);
        QVERIFY(screen.bar->isVisible());
        QCOMPARE(shown.count(), 1);
        // Showing a message must not take the keyboard away from the input the user is typing in.
        QVERIFY(!screen.bar->hasFocus());
        // The bar's geometry is in its parent's coordinates, so it can be compared with the
        // window's own rectangle. QRect::bottom() is the last row inside, 599 for a height of 600.
        QVERIFY(screen.bar->geometry().bottom() == screen.window.rect().bottom());
    }

    // Sends three messages in a row and steps through them with expireCurrent(), which spares the
    // test the real 15 and 4 second waits. The queue goes from 2 to 1 to 0 as messages move on
    // screen, in the order they were sent.
    void aNewMessageWaitsBehindTheOneOnScreen() {
        WindowWithBar screen;
        QSignalSpy shown(screen.bar, &SnackBar::messageShown);
        QSignalSpy hidden(screen.bar, &SnackBar::messageHidden);
        QTest::ignoreMessage(QtWarningMsg, "Exception: premier");
        QTest::ignoreMessage(QtInfoMsg, "deuxième");
        QTest::ignoreMessage(QtInfoMsg, "La ressource demandée n'a pas été trouvée");
        SnackBarService::showError(screen.input, AppError(QStringLiteral("premier")));
        SnackBarService::showSuccess(screen.input, QStringLiteral("deuxième"));
        SnackBarService::showNotFound(screen.input);

        QCOMPARE(screen.bar->current()->text, QStringLiteral("Exception: premier"));
        QCOMPARE(screen.bar->queuedCount(), 2);
        // Queued messages are not announced yet; messageShown is emitted when a message reaches
        // the screen.
        QCOMPARE(shown.count(), 1);

        screen.bar->expireCurrent();
        QCOMPARE(hidden.count(), 1);
        // The signal's first argument is the text of the message that left, not of the one
        // replacing it.
        QCOMPARE(hidden.at(0).at(0).toString(), QStringLiteral("Exception: premier"));
        QCOMPARE(screen.bar->current()->text, QStringLiteral("deuxième"));
        QCOMPARE(screen.bar->current()->kind, SnackBar::Kind::Success);
        // The duration belongs to the message now on screen: it drops from the error's 15 seconds
        // to 4.
        QCOMPARE(screen.bar->currentDuration(), 4s);
        QCOMPARE(screen.bar->queuedCount(), 1);

        screen.bar->expireCurrent();
        QCOMPARE(screen.bar->current()->kind, SnackBar::Kind::NotFound);
        screen.bar->expireCurrent();
        // With the queue empty, the last expiry leaves no current message and hides the bar.
        QVERIFY(!screen.bar->current());
        QVERIFY(!screen.bar->isVisible());
        QCOMPARE(shown.count(), 3);
        QCOMPARE(hidden.count(), 3);

        // Free again: the next message shows at once.
        QTest::ignoreMessage(QtInfoMsg, "encore");
        SnackBarService::showSuccess(screen.input, QStringLiteral("encore"));
        QCOMPARE(screen.bar->current()->text, QStringLiteral("encore"));
        QCOMPARE(screen.bar->queuedCount(), 0);
    }

    void barFollowsTheWidthAndBottomOfItsHost() {
        WindowWithBar screen;
        QTest::ignoreMessage(QtInfoMsg, "ok");
        SnackBarService::showSuccess(screen.input, QStringLiteral("ok"));
        screen.window.resize(1000, 700);
        // The resize may reach the bar only once events are processed, so this line retries until
        // the width matches. The bottom is then 700 - 1 = 699.
        QTRY_COMPARE(screen.bar->width(), 1000);
        QCOMPARE(screen.bar->geometry().bottom(), 699);
    }

    void aDialogWithItsOwnBarGetsItsMessages_data() {
        QTest::addColumn<bool>("dialogHasBar");
        QTest::newRow("dialog with a bar") << true;
        QTest::newRow("dialog without a bar") << false;
    }
    void aDialogWithItsOwnBarGetsItsMessages() {
        QFETCH(bool, dialogHasBar);
        WindowWithBar screen;
        auto* dialog = new QDialog(&screen.window);
        SnackBar* dialogBar = dialogHasBar ? new SnackBar(dialog) : nullptr;
        auto* field = new QLineEdit(dialog);
        // open() shows the dialog without blocking, where exec() would hold the test here until it
        // closed.
        dialog->open();

        QTest::ignoreMessage(QtWarningMsg, "Exception: Montant invalide");
        SnackBarService::showError(field, AppError(QStringLiteral("Montant invalide")));

        // Without a bar of its own, the dialog falls back to the bar of its parent window.
        SnackBar* expected = dialogHasBar ? dialogBar : screen.bar;
        QCOMPARE(SnackBarService::barFor(field), expected);
        QVERIFY(expected->current());
        QCOMPARE(expected->current()->text, QStringLiteral("Exception: Montant invalide"));
        if (dialogHasBar)
            QVERIFY(!screen.bar->current());
    }

    // A message lands on the bar of the window it comes from, whatever else is open or active.
    void eachWindowShowsItsOwnMessages_data() {
        QTest::addColumn<int>("place");
        QTest::newRow("first window") << int(TwoWindowsWithDialogs::FirstWindow);
        QTest::newRow("second window") << int(TwoWindowsWithDialogs::SecondWindow);
        QTest::newRow("dialog with its own bar") << int(TwoWindowsWithDialogs::DialogWithBar);
        QTest::newRow("picker over that dialog") << int(TwoWindowsWithDialogs::PickerOverIt);
        QTest::newRow("dialog without a bar") << int(TwoWindowsWithDialogs::DialogWithoutBar);
    }
    void eachWindowShowsItsOwnMessages() {
        QFETCH(int, place);
        TwoWindowsWithDialogs screens;
        const auto from = TwoWindowsWithDialogs::Place(place);
        // Asks for a dialog of the second window to be active, so a bar picked by active window
        // rather than by the given widget would be wrong for the rows of the first window.
        screens.dialogWithoutBar->activateWindow();

        QTest::ignoreMessage(QtInfoMsg, "Enregistré");
        SnackBarService::showSuccess(screens.field(from), QStringLiteral("Enregistré"));

        SnackBar* expected = screens.bar(from);
        QCOMPARE(SnackBarService::barFor(screens.field(from)), expected);
        QVERIFY(expected->current());
        QCOMPARE(expected->current()->text, QStringLiteral("Enregistré"));
        // Also catches a message that is delivered to the right bar and repeated on another.
        for (SnackBar* other : screens.allBars()) {
            if (other != expected)
                QVERIFY(!other->current());
        }
    }

    // Covers both ways of having no bar: a widget with none in its window, and a null widget. The
    // calls must return normally and still write their console line.
    void withoutABarOnlyTheConsoleLineIsWritten() {
        QWidget lonely;
        QVERIFY(!SnackBarService::barFor(&lonely));
        QTest::ignoreMessage(QtWarningMsg, "Exception: hors écran");
        SnackBarService::showError(&lonely, AppError(QStringLiteral("hors écran")));
        QTest::ignoreMessage(QtInfoMsg, "sans contexte");
        SnackBarService::showSuccess(nullptr, QStringLiteral("sans contexte"));
    }
};

KORVELL_TEST_MAIN(SnackBarTest)
#include "tst_snack_bar.moc"
