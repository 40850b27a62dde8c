/*
 * Drives the end-of-day dialogs the way a cashier does, with keys and clicks, and checks the
 * figures on screen, in the saved sheet and in the PDF. A test first scripts a fake back office or
 * saves a sheet through EndOfDaySheetController, then opens a dialog through the main window's
 * DialogController. Register figures come from the scripted answers, while counts, cheques and the
 * float come from EndOfDayStore, which is how a value typed in one dialog turns up in another.
 * Tests share that store's folder, so it is emptied before each of them. Figures arrive after the
 * dialog is shown, so checks that depend on them wait.
 */
#include "components/dialogs/end_of_day_dialog.h"
#include "components/end_of_day/cash_deposit_form.h"
#include "components/end_of_day/cheque_list_form.h"
#include "components/end_of_day/drawer_count_form.h"
#include "controllers/app_controller.h"
#include "controllers/end_of_day_sheet_controller.h"
#include "controllers/register_day_figures.h"
#include "controllers/vat_controller.h"
#include "core/document_folder.h"
#include "gui/screen_controllers/dialog_controller.h"
#include "services/end_of_day_store.h"
#include "support/back_office_test.h"
#include "support/fake_back_office.h"
#include "support/key_helpers.h"
#include "support/main_window_fixture.h"
#include "support/test_main.h"
#include "ui_kit/snack_bar.h"
#include "ui_kit/theme.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <csignal>
#include <sys/resource.h>

// The data tables keep their columns as Qt metatypes, so the enum is declared as one to be used in
// addColumn and QFETCH.
Q_DECLARE_METATYPE(EndOfDayDocument)

using MainWindowFixture::cashRegisterBody;
using MainWindowFixture::cashRegisterPath;
using KeyHelpers::press;
using KeyHelpers::typeText;

namespace {

// The costs booked on the register are answered here. Tests that need other costs script this same
// path again, and the later answer replaces the earlier one.
const QString registerLinesPath = QStringLiteral("/api/cash-register-lines/current");

using Counts = QList<QPair<int, int>>; // denomination index, count

// A cost booked on the register, paid out of the drawer.
QByteArray costLine(int id, const char* amount) {
    // The amount goes out as a JSON string exactly as given, so "7,70" reaches the application
    // with its comma. The id also makes up the cost code and the piece number, which keeps the
    // lines distinct.
    const Json line{{"id", id},          {"cash_register_id", 12}, {"cost_id", 3},     {"vat_id", 4},
                    {"cash_register_code", "CR-12"}, {"cost_code", "F" + std::to_string(id)},
                    {"description", "Frais"},       {"no_piece", "P" + std::to_string(id)},
                    {"amount", amount},             {"vat_code", "4"}, {"vat_rate", "20.00"},
                    {"vat_amount", "0.00"}};
    return QByteArray::fromStdString(line.dump());
}

// Builds the JSON array by joining the lines, with ids counted from 1. An empty list gives "[]", a
// register without costs.
QByteArray costLines(const QList<const char*>& amounts) {
    QByteArrayList lines;
    for (int index = 0; index < amounts.size(); ++index)
        lines << costLine(index + 1, amounts[index]);
    return '[' + lines.join(',') + ']';
}

// The text of every page of a PDF, and how many pages it has.
struct PdfText {
    // Stays 0 when the file can't be opened, so a check for one page also catches a PDF that was
    // never written.
    int pages = 0;
    QString text;
};
PdfText readPdf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    // The document reads through the buffer and the buffer through the bytes. They are declared in
    // this order so that the document is destroyed first, while its source still exists.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    PdfText read{document.pageCount(), {}};
    for (int page = 0; page < document.pageCount(); ++page)
        read.text += document.getAllText(page).text() + u'\n';
    // The PDF's text keeps the layout's line breaks and spacing; the figures are compared on words.
    read.text = read.text.simplified();
    return read;
}

} // namespace

class EndOfDayTest : public MainWindowTest {
    Q_OBJECT
public:
    EndOfDayTest() : MainWindowTest(Start::MainWindow) {}

protected:
    // The default day has costs of 12.30 and 7,70, which make 20.00 €. Against the fixture's 50.00
    // € of cash, the expected drawer is 30.00 €.
    void scriptBackOffice() override {
        m_backOffice->answer("GET", registerLinesPath, 200, costLines({"12.30", "7,70"}));
    }

private Q_SLOTS:
    // Qt Test runs this before every test function and every data row. It hides the base class's
    // init, which therefore has to be called explicitly.
    void init() {
        MainWindowTest::init();
        // Most tests work on register 1 and today's date, so a sheet left by an earlier test would
        // be loaded by the next one if the folder stayed.
        QDir(EndOfDayStore::defaultFolder()).removeRecursively();
        // Assigning a new temporary folder destroys the previous one along with its PDFs.
        // DocumentFolder is then pointed at it, so exports land there and not in the user's
        // documents.
        m_documents = std::make_unique<QTemporaryDir>();
        m_main->registry.get<DocumentFolder>().setPath(m_documents->path());
    }

    // Indexes run from the 500 € note at 0 down to the 1 cent coin at 14, with the notes at 0 to 6
    // and the coins from 7 on. One of each gives 885 € in notes and 3.88 € in coins, hence 888.88
    // €.
    void theDrawerAddsUpToTheCent_data() {
        QTest::addColumn<Counts>("counts");
        QTest::addColumn<QString>("total");
        QTest::newRow("nothing") << Counts{} << QStringLiteral("0.00 €");
        QTest::newRow("999 coins of 1 cent") << Counts{{14, 999}} << QStringLiteral("9.99 €");
        QTest::newRow("99 notes of 500") << Counts{{0, 99}} << QStringLiteral("49500.00 €");
        QTest::newRow("one of each") << Counts{{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1},
                                               {8, 1}, {9, 1}, {10, 1}, {11, 1}, {12, 1}, {13, 1}, {14, 1}}
                                     << QStringLiteral("888.88 €");
        QTest::newRow("coins that a float would round") << Counts{{10, 3}, {11, 7}, {13, 1}} // 0.60 + 0.70 + 0.02
                                                        << QStringLiteral("1.32 €");
        // 99999 × 500 € plus 99999 × 0.01 € is 5000049999 cents, more than a 32-bit integer holds,
        // so a sum kept in one would fail this row.
        QTest::newRow("the most of each") << Counts{{0, 99999}, {14, 99999}} << QStringLiteral("50000499.99 €");
    }
    void theDrawerAddsUpToTheCent() {
        QFETCH(Counts, counts);
        QFETCH(QString, total);
        EndOfDayDialog* dialog = open(EndOfDayDocument::EditCashRegisterSheet);
        auto* form = qobject_cast<DrawerCountForm*>(dialog->form());
        QVERIFY(form);
        // Keys go to the focused input, so focus is set first. Selecting the old text makes the
        // typed count replace it instead of being added to its digits.
        for (const auto& [index, count] : counts) {
            form->countInput(index)->setFocus();
            form->countInput(index)->selectAll();
            typeText(*form, QString::number(count));
        }
        // The line totals are checked once the typing is over, so a later entry that disturbed an
        // earlier line would show. The expected text is worked out in whole cents: 3 coins of 20
        // cents are 60 cents, shown as "0.60 €".
        for (const auto& [index, count] : counts)
            QCOMPARE(form->lineTotalLabel(index)->text(),
                     Money::fromCents(DrawerCount::denominations()[index].cents() * count).twoDecimals() +
                         QStringLiteral(" €"));
        QCOMPARE(form->totalLabel()->text(), total);
    }

    void theKeyboardMovesBetweenDenominations() {
        EndOfDayDialog* dialog = open(EndOfDayDocument::EditCashRegisterSheet);
        auto* form = qobject_cast<DrawerCountForm*>(dialog->form());
        // The first count takes the focus once the window is active, which can come after open()
        // returns, so this waits. Typing sooner could lose the keys.
        QTRY_COMPARE(QApplication::focusWidget(), form->countInput(0));
        typeText(*form, QStringLiteral("2"));
        press(*form, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), form->countInput(1));
        // The letter is dropped by the input and the digit kept, leaving 3 notes of 200 €.
        typeText(*form, QStringLiteral("a3"));
        QCOMPARE(form->countInput(1)->text(), QStringLiteral("3"));
        press(*form, Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), form->countInput(0));
        // Up on the first count stays there and doesn't wrap round to the last.
        press(*form, Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), form->countInput(0));
        // Typing on a count reached by a key replaces it.
        typeText(*form, QStringLiteral("4"));
        QCOMPARE(form->countInput(0)->text(), QStringLiteral("4"));
        // Six steps from index 0 reach index 6, the last note. The next Down must cross from the
        // notes to the coins, in index order and not by position on screen.
        for (int step = 0; step < 6; ++step)
            press(*form, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), form->countInput(6)); // the 5 € note
        press(*form, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), form->countInput(7)); // the 2 € coin
        for (int step = 0; step < 7; ++step)
            press(*form, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), form->countInput(14));
        // On the last count Down and Return differ: Down stays put, while Return moves on to the
        // save button.
        press(*form, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), form->countInput(14));
        press(*form, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), dialog->saveButton());
        QCOMPARE(form->totalLabel()->text(), QStringLiteral("2600.00 €")); // 4 × 500 € and 3 × 200 €
    }

    // The notes and the coins are read row beside row: the 500 € note level with the 2 € coin,
    // and so on down to the 5 € note level with the 2 cent coin.
    void notesAndCoinsStandRowBesideRow() {
        EndOfDayDialog* dialog = open(EndOfDayDocument::EditCashRegisterSheet);
        auto* form = qobject_cast<DrawerCountForm*>(dialog->form());
        QVERIFY(form);
        // The inputs may sit in different parent widgets, so their own y positions can't be
        // compared. Mapping the corner of each to the form gives them a common origin.
        const auto top = [form](int index) { return form->countInput(index)->mapTo(form, QPoint()).y(); };
        // The note at index n is paired with the coin at n + 7, so 0 goes with 7 and 6 with 13.
        // The 1 cent coin at 14 has no note beside it and isn't checked.
        for (int note = 0; note < 7; ++note)
            QCOMPARE(top(note), top(note + 7));
    }

    // Expected is cash minus costs, and the difference is the counted drawer minus expected. In
    // the "short" row 50.10 − 20.00 gives 30.10, and three 10 € notes leave −0.10. In the "over"
    // row one note against 0.30 leaves 9.70.
    void theExpectedCashIsTheCashTakenLessTheCosts_data() {
        QTest::addColumn<QByteArray>("cash");
        QTest::addColumn<QByteArray>("costs");
        QTest::addColumn<int>("tenEuroNotes");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("difference");
        QTest::newRow("exact") << QByteArray("50.00") << costLines({"12.30", "7,70"}) << 3 << QStringLiteral("30.00 €")
                               << QStringLiteral("0.00 €");
        QTest::newRow("short") << QByteArray("50.10") << costLines({"12.30", "7,70"}) << 3
                               << QStringLiteral("30.10 €") << QStringLiteral("-0.10 €");
        QTest::newRow("over, no cost") << QByteArray("0.3") << costLines({}) << 1 << QStringLiteral("0.30 €")
                                       << QStringLiteral("9.70 €");
        // The quotes are replaced together with the number, so the line carries a real JSON null
        // and not the text "null". Such a cost counts as zero: expected stays at 20.00 €, matched
        // by two 10 € notes.
        QTest::newRow("a cost without amount") << QByteArray("20") << costLines({"0.10"}).replace("\"0.10\"", "null")
                                               << 2 << QStringLiteral("20.00 €") << QStringLiteral("0.00 €");
    }
    void theExpectedCashIsTheCashTakenLessTheCosts() {
        QFETCH(QByteArray, cash);
        QFETCH(QByteArray, costs);
        QFETCH(int, tenEuroNotes);
        QFETCH(QString, expected);
        QFETCH(QString, difference);
        // Both answers are scripted before the dialog opens, because opening it is what asks for
        // the figures.
        m_backOffice->answer("GET", cashRegisterPath, 200, cashRegisterBody({{"cash", cash.toStdString()}}));
        m_backOffice->answer("GET", registerLinesPath, 200, costs);
        EndOfDayDialog* dialog = open(EndOfDayDocument::EditCashRegisterSheet);
        auto* form = qobject_cast<DrawerCountForm*>(dialog->form());
        // Index 5 is the 10 € note.
        form->countInput(5)->setFocus();
        typeText(*form, QString::number(tenEuroNotes));
        // The notes are typed without waiting for the register, so expected may still be pending
        // here. The difference is then read without a wait, which requires the form to refresh
        // both labels together.
        QTRY_COMPARE(form->expectedLabel()->text(), expected);
        QCOMPARE(form->differenceLabel()->text(), difference);
        // Two booleans are compared, so the error colour must be there when the difference isn't
        // zero and absent when it is. A drawer with too much cash is marked just like one that is
        // short.
        QCOMPARE(form->differenceLabel()->palette().color(QPalette::WindowText) == QColor(Theme::error()),
                 difference != QStringLiteral("0.00 €"));
        QVERIFY(!m_main->registry.get<AppController>().loading());
    }

    void aSavedCountComesBackOnReopening() {
        EndOfDayDialog* dialog = open(EndOfDayDocument::EditCashRegisterSheet);
        auto* form = qobject_cast<DrawerCountForm*>(dialog->form());
        QTRY_COMPARE(QApplication::focusWidget(), form->countInput(0));
        typeText(*form, QStringLiteral("1"));
        // Fourteen Returns lead from index 0 to index 14. One more, after the 999 is typed,
        // reaches the save button.
        for (int step = 0; step < 14; ++step)
            press(*form, Qt::Key_Return);
        typeText(*form, QStringLiteral("999"));
        press(*form, Qt::Key_Return);
        // The pointer turns null when the dialog is destroyed, so waiting on it proves that saving
        // closed and deleted the dialog, not merely hid it. It also keeps open() from finding the
        // old dialog below.
        QPointer<EndOfDayDialog> watched = dialog;
        press(*dialog, Qt::Key_Space); // on "Enregistrer"
        QTRY_VERIFY(!watched);

        dialog = open(EndOfDayDocument::EditCashRegisterSheet);
        form = qobject_cast<DrawerCountForm*>(dialog->form());
        // The counts are compared without waiting, since they come from the stored sheet and not
        // from the back office. 500 € and 999 coins of 1 cent make 509.99 €.
        QCOMPARE(form->countInput(0)->text(), QStringLiteral("1"));
        QCOMPARE(form->countInput(14)->text(), QStringLiteral("999"));
        QCOMPARE(form->totalLabel()->text(), QStringLiteral("509.99 €"));
        // Filling the inputs from the store must not count as typing, or Escape would ask about
        // changes nobody made.
        QVERIFY(!dialog->sheet().hasUnsavedChanges());

        // Another day, or another register, starts from nothing.
        QVERIFY(EndOfDaySheetController(EndOfDayStore(), 1, QDate::currentDate().addDays(1)).sheet().drawer.isEmpty());
        QVERIFY(EndOfDaySheetController(EndOfDayStore(), 2, QDate::currentDate()).sheet().drawer.isEmpty());
    }

    void aTornWriteLeavesThePreviousCount() {
        // A fixed day gives a fixed file name, which the folder listing at the end relies on.
        const QDate day(2025, 3, 10);
        EndOfDaySheetController first(EndOfDayStore(), 1, day);
        first.setCount(0, 2);
        // save() returns an error when it fails and an empty optional when it succeeds, so the
        // negation means the sheet was written.
        QVERIFY(!first.save());
        const QByteArray saved = fileBytes(EndOfDayStore().pathFor(1, day));

        EndOfDaySheetController second(EndOfDayStore(), 1, day);
        for (int index = 0; index < DrawerCount::denominationCount; ++index)
            second.setCount(index, 7);
        // Fifty cheques on top of fifteen counts make the new sheet far longer than the 512 bytes
        // allowed below, so the write is sure to be cut short.
        for (int cheque = 0; cheque < 50; ++cheque)
            second.addCheque({QStringLiteral("%1").arg(cheque), QStringLiteral("Banque"), QStringLiteral("Tireur"),
                              Money::fromCents(1234)});
        {
            // The file stops growing a little way into the new sheet, as on a full disk.
            FileSizeLimit limit(512);
            const std::optional<AppError> failed = second.save();
            QVERIFY(failed);
            QVERIFY2(failed->toString().contains(QStringLiteral("Feuille de caisse non enregistrée")),
                     qPrintable(failed->toString()));
        }
        // After a failed save the sheet still counts as unsaved, so the user can try again and is
        // warned before closing.
        QVERIFY(second.hasUnsavedChanges());
        // The bytes on disk are the same as before the failed save, so the new sheet never
        // overwrote the old one in place.
        QCOMPARE(fileBytes(EndOfDayStore().pathFor(1, day)), saved);
        EndOfDaySheetController reread(EndOfDayStore(), 1, day);
        QCOMPARE(reread.sheet().drawer.count(0), 2);
        // Two 500 € notes are 100000 cents. Reading the sheet back shows that the file is still
        // valid, beyond being unchanged.
        QCOMPARE(reread.sheet().drawer.total(), Money::fromCents(100000));
        QVERIFY(!reread.readError());
        // Hidden files are listed too, so a partial temporary file left by the failed save would
        // make this fail.
        QCOMPARE(QDir(EndOfDayStore::defaultFolder()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("caisse-1-2025-03-10.json")});
    }

    void anUnreadableFileIsSaidAndReplaced() {
        const QDate day = QDate::currentDate();
        // init() removed the store's folder, so it has to be made again before a file can be
        // written by hand.
        QDir().mkpath(EndOfDayStore::defaultFolder());
        QFile file(EndOfDayStore().pathFor(1, day));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The JSON stops in the middle of a key, like a file cut off during writing. The path is
        // that of register 1 today, which the dialog loads on opening.
        file.write("{\"format\": 1, \"sheet\": {\"drawer\": [{\"denomination\": \"500.00\", \"cou");
        file.close();
        EndOfDayDialog* dialog = open(EndOfDayDocument::EditCashRegisterSheet);
        SnackBar* bar = dialog->findChild<SnackBar*>();
        QTRY_VERIFY(bar->current());
        QVERIFY(bar->current()->text.contains(QStringLiteral("Feuille de caisse illisible")));
        // Nothing is salvaged from the broken file: the 500.00 denomination it names doesn't
        // appear in the sheet.
        QVERIFY(dialog->sheet().sheet().drawer.isEmpty());
    }

    // The back office fails on the register itself, which leaves expected unknown. The count typed
    // meanwhile has to survive both the failure and the later reload.
    void aFailedRegisterIsShownAndKeepsTheTyping() {
        m_backOffice->answer("GET", cashRegisterPath, 500, "{\"detail\": \"Base indisponible\"}");
        EndOfDayDialog* dialog = open(EndOfDayDocument::EditCashRegisterSheet);
        auto* form = qobject_cast<DrawerCountForm*>(dialog->form());
        QTRY_COMPARE(QApplication::focusWidget(), form->countInput(0));
        typeText(*form, QStringLiteral("3"));
        QTRY_VERIFY(dialog->figuresErrorLabel()->isVisible());
        QVERIFY2(dialog->figuresErrorLabel()->text().contains(QStringLiteral("Base indisponible")),
                 qPrintable(dialog->figuresErrorLabel()->text()));
        // The form shows a word here and not 0.00 €, which would read as a real figure.
        QTRY_COMPARE(form->expectedLabel()->text(), QStringLiteral("inconnu"));
        QTRY_VERIFY(dialog->findChild<SnackBar*>()->current());
        // A failed request must end the loading state just as a successful one does.
        QVERIFY(!m_main->registry.get<AppController>().loading());
        QCOMPARE(form->countInput(0)->text(), QStringLiteral("3"));

        // F5 asks again, and the figures come.
        m_backOffice->answer("GET", cashRegisterPath, 200, cashRegisterBody());
        press(*form, Qt::Key_F5);
        QTRY_COMPARE(form->expectedLabel()->text(), QStringLiteral("30.00 €"));
        QVERIFY(!dialog->figuresErrorLabel()->isVisible());
        QCOMPARE(form->countInput(0)->text(), QStringLiteral("3"));
        // Three 500 € notes are 1500.00 €, less the 30.00 € expected. The difference uses the
        // count typed before the reload.
        QCOMPARE(form->differenceLabel()->text(), QStringLiteral("1470.00 €"));
    }

    void escapeAsksBeforeDroppingTypingNotSaved_data() {
        QTest::addColumn<EndOfDayDocument>("document");
        QTest::addColumn<QString>("typing");
        QTest::newRow("drawer") << EndOfDayDocument::EditCashRegisterSheet << QStringLiteral("4");
        // The number is typed but the cheque isn't in the list yet. A half-filled entry still
        // counts as typing that would be lost.
        QTest::newRow("cheque being typed") << EndOfDayDocument::BankPaymentDeposit << QStringLiteral("1234567");
        QTest::newRow("float") << EndOfDayDocument::CashDeposit << QStringLiteral("12");
    }
    void escapeAsksBeforeDroppingTypingNotSaved() {
        QFETCH(EndOfDayDocument, document);
        QFETCH(QString, typing);
        EndOfDayDialog* dialog = open(document);
        QPointer<EndOfDayDialog> watched = dialog;
        // Waits until the focus is somewhere inside the form, whichever document is open, so that
        // the keys below reach an input.
        QTRY_VERIFY(dialog->form()->isAncestorOf(QApplication::focusWidget()));
        typeText(*dialog, typing);
        press(*dialog, Qt::Key_Escape);
        QMessageBox* ask = nullptr;
        // The assignment sits inside the waiting macro, so the lookup is repeated on each try
        // until the question exists and is visible.
        QTRY_VERIFY((ask = dialog->findChild<QMessageBox*>(QStringLiteral("dropTypingQuestion"))) && ask->isVisible());
        // Escape, or Enter on the default answer, goes back to the typing.
        QVERIFY(QTest::qWaitForWindowActive(ask));
        // The key is sent to the question's own window. Sent to the dialog, it would not answer
        // the question.
        QTest::keyClick(ask->windowHandle(), Qt::Key_Escape);
        // Waits for the question to be gone from the dialog's children, so that the next lookup by
        // the same name can't return this one.
        QTRY_VERIFY(!dialog->findChild<QMessageBox*>(QStringLiteral("dropTypingQuestion")));
        QVERIFY(watched && watched->isVisible());

        press(*dialog, Qt::Key_Escape);
        QTRY_VERIFY((ask = dialog->findChild<QMessageBox*>(QStringLiteral("dropTypingQuestion"))) && ask->isVisible());
        QPushButton* drop = nullptr;
        // The button is found by its label, since the order of buttons in a message box depends on
        // the platform's style.
        for (QAbstractButton* button : ask->buttons())
            if (button->text() == QStringLiteral("Fermer sans enregistrer"))
                drop = qobject_cast<QPushButton*>(button);
        QVERIFY(drop);
        QTest::mouseClick(drop, Qt::LeftButton);
        QTRY_VERIFY(!watched);

        // Nothing typed: Escape closes at once.
        dialog = open(document);
        // The reopened dialog closes without a question, which also shows that the dropped typing
        // wasn't saved.
        watched = dialog;
        press(*dialog, Qt::Key_Escape);
        QTRY_VERIFY(!watched);
    }

    void theChequesAddUpBesideTheRegister() {
        EndOfDayDialog* dialog = open(EndOfDayDocument::BankPaymentDeposit);
        auto* form = qobject_cast<ChequeListForm*>(dialog->form());
        QVERIFY(form);
        // Types the number, bank, drawer and amount, with Return after each. Return on the amount
        // adds the cheque and goes back to the number, so calls can follow one another without
        // setting the focus.
        const auto typeCheque = [&](const QString& number, const QString& amount) {
            for (const QString& text : {number, QStringLiteral("CIC"), QStringLiteral("Durand"), amount}) {
                typeText(*form, text);
                press(*form, Qt::Key_Return);
            }
        };
        QTRY_COMPARE(QApplication::focusWidget(), form->entryInput(0));
        // Comma and point are both accepted as decimal separator. The three cheques make 12.35 +
        // 7.65 + 0.01 = 20.01 €, one cent above the register's 20.00 €.
        typeCheque(QStringLiteral("1001"), QStringLiteral("12,35"));
        typeCheque(QStringLiteral("1002"), QStringLiteral("7.65"));
        typeCheque(QStringLiteral("1003"), QStringLiteral("0.01"));
        QCOMPARE(form->list()->rowCount(), 3);
        QCOMPARE(form->list()->item(0, 3)->text(), QStringLiteral("12.35 €"));
        QCOMPARE(form->countLabel()->text(), QStringLiteral("3"));
        QCOMPARE(form->totalLabel()->text(), QStringLiteral("20.01 €"));
        QTRY_COMPARE(form->takingsLabel()->text(), QStringLiteral("20.00 €"));
        QCOMPARE(form->differenceLabel()->text(), QStringLiteral("0.01 €"));

        // A cheque with no amount is refused, and what was typed stays.
        typeText(*form, QStringLiteral("1004"));
        // Three Returns go from the number to the amount and the fourth tries to add the cheque.
        // The refusal leaves the focus on the amount, the field to be filled in.
        for (int step = 0; step < 4; ++step)
            press(*form, Qt::Key_Return);
        QCOMPARE(form->errorLabel()->text(), QStringLiteral("Veuillez entrer une valeur valide"));
        QCOMPARE(form->entryInput(0)->text(), QStringLiteral("1004"));
        QCOMPARE(QApplication::focusWidget(), form->entryInput(3));
        form->entryInput(0)->clear();

        // Delete takes the chosen cheque out.
        form->list()->setFocus();
        // Row 2 is the third cheque, the one of 0.01 €, so removing it brings the total level with
        // the register.
        form->list()->setCurrentCell(2, 0);
        press(*form, Qt::Key_Delete);
        QCOMPARE(form->list()->rowCount(), 2);
        QCOMPARE(form->totalLabel()->text(), QStringLiteral("20.00 €"));
        QCOMPARE(form->differenceLabel()->text(), QStringLiteral("0.00 €"));

        // "Enregistrer" is reached by Tab from the list, and Enter presses it.
        QPointer<EndOfDayDialog> watched = dialog;
        // Stops as soon as the button has the focus. The limit of eight keeps a broken tab order
        // from looping for ever, and the check after it reports that case.
        for (int step = 0; step < 8 && !dialog->saveButton()->hasFocus(); ++step)
            press(*form, Qt::Key_Tab);
        QVERIFY(dialog->saveButton()->hasFocus());
        press(*dialog, Qt::Key_Return);
        QTRY_VERIFY(!watched);
        // The slip is another dialog, so it can know the cheques only through the saved sheet. The
        // takings come from the register, hence the wait before the text is read.
        dialog = open(EndOfDayDocument::BankPaymentTickets);
        QTRY_VERIFY(dialog->documentView()->toPlainText().contains(QStringLiteral("Chèques encaissés par la caisse : 20.00 €")));
        const QString slip = dialog->documentView()->toPlainText();
        // The count of two confirms that the deleted cheque wasn't saved.
        QVERIFY2(slip.contains(QStringLiteral("1001")) && slip.contains(QStringLiteral("7.65 €")) &&
                     slip.contains(QStringLiteral("Nombre de chèques : 2")),
                 qPrintable(slip));
    }

    void theCashDepositKeepsTheFloat() {
        // The count is saved straight through a controller, for the register and day the dialog
        // will open on. This test needs a counted drawer, not the typing of it.
        EndOfDaySheetController counted(EndOfDayStore(), 1, QDate::currentDate());
        counted.setCount(3, 4);  // 4 × 50 €
        counted.setCount(13, 3); // 3 × 0.02 €
        QVERIFY(!counted.save());

        EndOfDayDialog* dialog = open(EndOfDayDocument::CashDeposit);
        auto* form = qobject_cast<CashDepositForm*>(dialog->form());
        QVERIFY(form);
        QCOMPARE(form->countedLabel()->text(), QStringLiteral("200.06 €"));
        QTRY_COMPARE(QApplication::focusWidget(), form->floatInput());
        // The deposit is the counted cash less the float: 200.06 − 150.06 = 50.00 €.
        typeText(*form, QStringLiteral("150,06"));
        QCOMPARE(form->depositLabel()->text(), QStringLiteral("50.00 €"));
        form->floatInput()->selectAll();
        // One cent more than was counted, the smallest float that must be refused.
        typeText(*form, QStringLiteral("200.07"));
        QCOMPARE(form->errorLabel()->text(), QStringLiteral("Le fond de caisse dépasse les espèces comptées"));
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QVERIFY(dialog->isVisible());
        // The click on the save button may have moved the focus, so it is put back before typing.
        form->floatInput()->setFocus();
        form->floatInput()->selectAll();
        // The float input keeps the letter and reports an error, whereas a count input drops it.
        typeText(*form, QStringLiteral("12x"));
        QCOMPARE(form->errorLabel()->text(), QStringLiteral("Veuillez entrer une valeur valide"));
        form->floatInput()->selectAll();
        typeText(*form, QStringLiteral("150.06"));
        QCOMPARE(form->errorLabel()->text(), QString());
        QPointer<EndOfDayDialog> watched = dialog;
        press(*form, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), dialog->saveButton());
        press(*dialog, Qt::Key_Space);
        QTRY_VERIFY(!watched);

        dialog = open(EndOfDayDocument::CashDepositTicket);
        // The slip's tables come out as text with line breaks between cells. Collapsing the white
        // space puts label, count and amount on one line, as in "Billet de 50 € 4 200.00 €".
        const QString slip = dialog->documentView()->toPlainText().simplified();
        QVERIFY2(slip.contains(QStringLiteral("Fond de caisse conservé 150.06 €")) &&
                     slip.contains(QStringLiteral("Montant remis en banque 50.00 €")) &&
                     slip.contains(QStringLiteral("Billet de 50 € 4 200.00 €")),
                 qPrintable(slip));
    }

    void theJournalsShowTheRegistersFigures_data() {
        QTest::addColumn<EndOfDayDocument>("document");
        QTest::addColumn<QStringList>("lines");
        // Each line reads net, VAT and gross. The net column adds up as 11.00 + 55.20 + 33.00 +
        // 100.00 = 199.20 €, and with 26.34 € of VAT the total is 225.54 €.
        QTest::newRow("sales") << EndOfDayDocument::SalesJournal
                               << QStringList{QStringLiteral("TVA 0.00 % 11.00 € 0.00 € 11.00 €"),
                                              QStringLiteral("TVA 5.50 % 55.20 € 3.04 € 58.24 €"),
                                              QStringLiteral("TVA 10.00 % 33.00 € 3.30 € 36.30 €"),
                                              QStringLiteral("TVA 20.00 % 100.00 € 20.00 € 120.00 €"),
                                              QStringLiteral("Total 199.20 € 26.34 € 225.54 €")};
        QTest::newRow("payments") << EndOfDayDocument::PaymentJournal
                                  << QStringList{QStringLiteral("Espèces 50.00 €"), QStringLiteral("Chèques 20.00 €"),
                                                 QStringLiteral("Carte bancaire 80.00 €"),
                                                 QStringLiteral("Total 150.00 €")};
    }
    void theJournalsShowTheRegistersFigures() {
        QFETCH(EndOfDayDocument, document);
        QFETCH(QStringList, lines);
        // The rates are named after the main window's VAT table.
        QTRY_VERIFY(!m_main->registry.get<VatController>().vats().empty());
        EndOfDayDialog* dialog = open(document);
        // The total appears once the register's figures are in, so the rest of the text can be
        // read after this wait.
        QTRY_VERIFY(dialog->documentView()->toPlainText().contains(QStringLiteral("Total")));
        const QString shown = dialog->documentView()->toPlainText().simplified();
        QVERIFY2(shown.contains(QStringLiteral("Caisse n° 1 — Caissier : Julie Bernard")), qPrintable(shown));
        for (const QString& line : lines)
            QVERIFY2(shown.contains(line), qPrintable(line + QStringLiteral(" in: ") + shown));
    }

    void theCreditStatementsSayWhyTheyAreEmpty_data() {
        QTest::addColumn<EndOfDayDocument>("document");
        QTest::newRow("of the day") << EndOfDayDocument::DailyCredit;
        QTest::newRow("all") << EndOfDayDocument::Credit;
    }
    void theCreditStatementsSayWhyTheyAreEmpty() {
        QFETCH(EndOfDayDocument, document);
        // The main window has already sent requests of its own. Clearing them means that a request
        // found below was caused by opening the statement.
        m_backOffice->clearRequests();
        EndOfDayDialog* dialog = open(document);
        auto* statement = dialog->findChild<QLabel*>(QStringLiteral("creditStatement"));
        QVERIFY(statement && statement->isVisible());
        QCOMPARE(statement->text(), EndOfDayDialog::noCreditText);
        QVERIFY(m_backOffice->requests().isEmpty());
    }

    void eachDocumentSavesAOnePagePdfWithItsFigures_data() {
        QTest::addColumn<EndOfDayDocument>("document");
        QTest::addColumn<QStringList>("figures");
        QTest::newRow("sales journal") << EndOfDayDocument::SalesJournal
                                       << QStringList{QStringLiteral("Journal des ventes"), QStringLiteral("58.24"),
                                                      QStringLiteral("225.54")};
        QTest::newRow("payment journal")
            << EndOfDayDocument::PaymentJournal
            << QStringList{QStringLiteral("Journal des règlements"), QStringLiteral("80.00"), QStringLiteral("150.00")};
        // "9.99" comes from the 999 coins of 1 cent that the test saves before opening the
        // document.
        QTest::newRow("cash sheet") << EndOfDayDocument::EditCashRegisterSheet
                                    << QStringList{QStringLiteral("Billet de 500"), QStringLiteral("9.99"),
                                                   QStringLiteral("Signature du caissier")};
        QTest::newRow("bank slip") << EndOfDayDocument::BankPaymentTickets
                                   << QStringList{QStringLiteral("Bordereau de remise en banque"),
                                                  QStringLiteral("CHQ-0042"), QStringLiteral("1234.56"),
                                                  QStringLiteral("Signature du caissier")};
        QTest::newRow("cash slip") << EndOfDayDocument::CashDepositTicket
                                   << QStringList{QStringLiteral("Bordereau de remise des esp"),
                                                  QStringLiteral("Fond de caisse"), QStringLiteral("100.00"),
                                                  QStringLiteral("9.99"), QStringLiteral("Visa de la banque")};
    }
    void eachDocumentSavesAOnePagePdfWithItsFigures() {
        QFETCH(EndOfDayDocument, document);
        QFETCH(QStringList, figures);
        // The same full sheet is saved for every row, the journals included, though those print
        // the register's figures.
        EndOfDaySheetController sheet(EndOfDayStore(), 1, QDate::currentDate());
        sheet.setCount(14, 999);
        sheet.setCount(5, 20);
        sheet.setCashFloat(Money::fromCents(10000));
        // The number is padded to four digits and starts at 20, so the cheques run from CHQ-0020
        // to CHQ-0049. CHQ-0042, looked for on the bank slip, is the one at index 22.
        for (int cheque = 0; cheque < 30; ++cheque) // a full day of cheques stays on one page
            sheet.addCheque({QStringLiteral("CHQ-%1").arg(cheque + 20, 4, 10, QLatin1Char('0')),
                             QStringLiteral("Crédit Agricole"), QStringLiteral("SARL Les Halles"),
                             Money::fromCents(123456)});
        QVERIFY(!sheet.save());

        EndOfDayDialog* dialog = open(document);
        // The PDF is asked for once the figures have loaded, since it is checked for amounts that
        // come from the register.
        QTRY_VERIFY(!dialog->figures().loading());
        QTest::mouseClick(dialog->pdfButton(), Qt::LeftButton);
        SnackBar* bar = dialog->findChild<SnackBar*>();
        QTRY_VERIFY(bar->current());
        QCOMPARE(bar->current()->text, QStringLiteral("PDF enregistré : ") + dialog->pdfPath());
        // The file must be in the folder set by init(), which shows that the export follows
        // DocumentFolder.
        QVERIFY(dialog->pdfPath().startsWith(m_documents->path()));
        const PdfText pdf = readPdf(dialog->pdfPath());
        QCOMPARE(pdf.pages, 1);
        QVERIFY2(pdf.text.contains(QStringLiteral("Caisse n° 1")) && pdf.text.contains(QStringLiteral("Julie Bernard")) &&
                     pdf.text.contains(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))),
                 qPrintable(pdf.text));
        for (const QString& figure : figures)
            QVERIFY2(pdf.text.contains(figure), qPrintable(figure + QStringLiteral(" in: ") + pdf.text));
    }

    void imprimerOpensThePrintDialog() {
        EndOfDayDialog* dialog = open(EndOfDayDocument::PaymentJournal);
        QTRY_VERIFY(!dialog->figures().loading());
        // The spy is attached before the click because the signal is emitted while the click is
        // handled. The count is therefore checked without waiting.
        QSignalSpy opened(dialog, &EndOfDayDialog::printDialogOpened);
        QTest::mouseClick(dialog->printButton(), Qt::LeftButton);
        QCOMPARE(opened.size(), 1);
        // The signal carries the print dialog as its first argument, which gives the test a hold
        // on it without searching the open windows.
        auto* print = opened.first().first().value<QDialog*>();
        QVERIFY(print && print->isVisible() && print->isModal());
        QPointer<QDialog> watched = print;
        // Rejecting cancels, so nothing is printed. The print dialog must then be destroyed while
        // the document stays open behind it.
        print->reject();
        QTRY_VERIFY(!watched);
        QVERIFY(dialog->isVisible());
    }

private:
    // The size a file of this process may grow to, for as long as it lives; writing beyond it
    // fails as on a full disk.
    class FileSizeLimit {
    public:
        // The limit holds for the whole process, so an instance should live just as long as the
        // write under test. Only the soft limit is lowered: the hard one stays, because an
        // unprivileged process could not raise it again.
        explicit FileSizeLimit(rlim_t bytes) {
            getrlimit(RLIMIT_FSIZE, &m_previous);
            // Going over the limit raises SIGXFSZ, which ends the process by default. With the
            // signal ignored, the write returns an error that the code under test can handle. This
            // is done before the limit is lowered.
            m_previousSignal = std::signal(SIGXFSZ, SIG_IGN);
            rlimit limited = m_previous;
            limited.rlim_cur = bytes;
            setrlimit(RLIMIT_FSIZE, &limited);
        }
        ~FileSizeLimit() {
            // The old limit comes back first and the signal handler after it, so no write can
            // exceed the limit while the signal is deadly again.
            setrlimit(RLIMIT_FSIZE, &m_previous);
            std::signal(SIGXFSZ, m_previousSignal);
        }

    private:
        rlimit m_previous{};
        void (*m_previousSignal)(int) = nullptr;
    };

    // A file that can't be opened reads as empty, so a lost sheet would differ from the bytes
    // saved earlier.
    static QByteArray fileBytes(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Opens the document through the call the main window offers for it, then looks the dialog up,
    // as those calls hand nothing back here. The first visible EndOfDayDialog is returned, so a
    // test must wait for one dialog to close before opening the next. The result is null when none
    // is visible or the window doesn't become active.
    EndOfDayDialog* open(EndOfDayDocument document) {
        DialogController& dialogs = m_main->window.dialogs();
        switch (document) {
        case EndOfDayDocument::SalesJournal: dialogs.showSalesJournalDialog(); break;
        case EndOfDayDocument::PaymentJournal: dialogs.showPaymentJournalDialog(); break;
        case EndOfDayDocument::DailyCredit: dialogs.showDailyCreditDialog(); break;
        case EndOfDayDocument::BankPaymentDeposit: dialogs.showBankPaymentDepositDialog(); break;
        case EndOfDayDocument::BankPaymentTickets: dialogs.showBankPaymentTicketsDialog(); break;
        case EndOfDayDocument::EditCashRegisterSheet: dialogs.showEditCashRegisterSheetDialog(); break;
        case EndOfDayDocument::CashDeposit: dialogs.showCashDeposit(); break;
        case EndOfDayDocument::CashDepositTicket: dialogs.showCashDepositTicketDialog(); break;
        case EndOfDayDocument::Credit: dialogs.showCreditDialog(); break;
        }
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<EndOfDayDialog*>(widget); dialog && dialog->isVisible()) {
                // Keyboard focus depends on the window being active, so the dialog is handed over
                // once it is.
                if (!QTest::qWaitForWindowActive(dialog))
                    return nullptr;
                return dialog;
            }
        return nullptr;
    }

    // Owns the folder that receives the PDFs. It is replaced at each init(), and its files go with
    // it.
    std::unique_ptr<QTemporaryDir> m_documents;
};

// The test class is declared in a source file and not in a header, so the moc output included
// after this line is what gives Qt Test its slots.
KORVELL_TEST_MAIN(EndOfDayTest)
#include "tst_end_of_day.moc"
