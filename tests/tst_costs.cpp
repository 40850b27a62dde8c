/*
 * Drives the costs dialog with simulated keys and clicks against a fake back office, then checks
 * the rows, the focus, the messages and the requests sent. A screen holding a main window and a
 * registry is built anew for each test; the test sets the answers it needs, opens the dialog,
 * acts, and polls for the outcome. The controller comes from the registry, not from the dialog, so
 * within one test it outlives a closed dialog and can hand its rows to the next one. Answers must
 * be set before the dialog opens, since opening starts the load.
 */
#include "components/dialogs/costs_dialog.h"
#include "components/dialogs/costs_query_dialog.h"
#include "controllers/costs_controller.h"
#include "core/controller_registry.h"
#include "core/date_service.h"
#include "core/json.h"
#include "gui/screen_services/snack_bar_service.h"
#include "support/back_office_test.h"
#include "support/fake_back_office.h"
#include "support/key_helpers.h"
#include "support/test_env.h"
#include "support/test_main.h"
#include "ui_kit/snack_bar.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

const QString linesPath = QStringLiteral("/api/cash-register-lines/current");
const QString costsPath = QStringLiteral("/api/costs");

// The success message, byte for byte: a combining circumflex after the "u" and a combining
// acute accent after the last "e".
const QString savedText = QString::fromUtf8("Cou\xcc\x82ts sauvegarde\xcc\x81s");

// A null description or amount leaves its key out of the object, which is how the tests get a line
// with absent values. The VAT fields are fixed, so each loaded row ends in "20" and "1,00".
QByteArray lineJson(int id, const char* code, const char* description, const char* piece, const char* amount) {
    Json line = {{"id", id},
                 {"cash_register_id", 1},
                 {"cost_id", id},
                 {"vat_id", 1},
                 {"cash_register_code", "C1"},
                 {"cost_code", code},
                 {"no_piece", piece},
                 {"vat_code", "1"},
                 {"vat_rate", "20"},
                 {"vat_amount", "1,00"}};
    if (description)
        line["description"] = description;
    if (amount)
        line["amount"] = amount;
    return QByteArray::fromStdString(line.dump());
}

// The body starts as "[", so a size above 1 means a line is already in and a comma is due: A and B
// give [A,B], and no lines give [].
QByteArray linesJson(std::initializer_list<QByteArray> lines) {
    QByteArray body = "[";
    for (const QByteArray& line : lines)
        body += (body.size() > 1 ? "," : "") + line;
    return body + "]";
}

// Three booked lines, the second without description.
const QByteArray threeLines = linesJson({lineJson(1, "F1", "Carburant", "101", "40.00"),
                                         lineJson(2, "F2", nullptr, "102", "5,50"),
                                         lineJson(3, "F3", "Timbres", "103", nullptr)});

// The main window with its message bar, and a fresh registry.
struct CostsScreen {
    // Declared before the window so that it is destroyed after it.
    ControllerRegistry registry;
    QWidget window;
    SnackBar* windowBar = new SnackBar(&window);
    QPointer<CostsDialog> dialog;

    explicit CostsScreen(Env env) : registry(std::move(env)) {
        // The catalogue test derives its list size from these numbers: 40% of 1000 is 400 and 60%
        // of 800 is 480. Changing the size here breaks that check.
        window.resize(1000, 800);
        window.show();
    }
    // Runs before the members are destroyed, so an open dialog goes while the window and the
    // registry still exist. If the dialog has already deleted itself, the QPointer is null and the
    // delete does nothing.
    ~CostsScreen() { delete dialog; }

    CostsController& controller() { return registry.get<CostsController>(); }

    // Opens the dialog and waits for its rows.
    bool open(CostsCatalogueOpener opener = {}) {
        // The window has to be active before any input can report the keyboard focus, hence the
        // first wait. The second ends when loading does, so this returns false after a timeout if
        // the load fails.
        dialog = CostsDialog::open(&window, registry, std::move(opener));
        return QTest::qWaitForWindowActive(dialog) && QTest::qWaitFor([this] { return !dialog->isLoading(); });
    }

    // The row is a position in the list, not the row's index(); the two differ once a row has been
    // removed. The position must exist.
    QLineEdit& input(int row, CostColumn column) const { return *dialog->rows().at(row)->input(column); }

    // The row and column of the input holding the keyboard focus; (-1, -1) when none.
    std::pair<int, int> focusedCell() const {
        const QList<CostRow*> rows = dialog->rows();
        for (int row = 0; row < rows.size(); ++row) {
            for (int column = 0; column < costColumnCount; ++column) {
                if (rows[row]->input(static_cast<CostColumn>(column))->hasFocus())
                    return {row, column};
            }
        }
        // Matches no real cell, so a polling comparison goes on waiting while the focus is between
        // two inputs.
        return {-1, -1};
    }

    // Waits because setFocus() takes effect only in an active window. Call it after open() has
    // succeeded.
    bool focusOn(int row, CostColumn column) {
        QLineEdit& target = input(row, column);
        target.setFocus();
        return QTest::qWaitFor([&target] { return target.hasFocus(); });
    }

    // The key is sent to the dialog and not to a chosen input, so the test places the focus first.
    void press(Qt::Key key) const { KeyHelpers::press(*dialog, key); }

    // The six texts come in column order: code, designation, piece number, amount, tax rate, tax
    // amount.
    QStringList texts(int row) const {
        QStringList texts;
        for (int column = 0; column < costColumnCount; ++column)
            texts << input(row, static_cast<CostColumn>(column)).text();
        return texts;
    }

    // Shows in one comparison which rows are left and in what order.
    QStringList designations() const {
        QStringList shown;
        for (int row = 0; row < dialog->rows().size(); ++row)
            shown << input(row, CostColumn::Designation).text();
        return shown;
    }

    // Empty while no message is up, so it can be polled before the message arrives.
    QString dialogMessage() const {
        const auto& current = SnackBarService::barFor(dialog)->current();
        return current ? current->text : QString();
    }
    // The outcome of a save is read here and not in the dialog's own bar, because the dialog
    // closes before the answer comes.
    QString windowMessage() const { return windowBar->current() ? windowBar->current()->text : QString(); }
};

// The dialog hands out no pointer to the picker, so it is searched for among the top-level
// windows. The visibility check skips a picker that is closed but not yet deleted.
CostsQueryDialog* openPicker() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* picker = qobject_cast<CostsQueryDialog*>(widget); picker && picker->isVisible())
            return picker;
    }
    return nullptr;
}

// Parsing and dumping again drops the whitespace, so the comparison does not depend on how the
// body was laid out.
QString compactBody(const RecordedRequest& request) {
    return QString::fromStdString(Json::parse(request.body.toStdString()).dump());
}

} // namespace

class CostsTest : public BackOfficeTest {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function, and before each row of a data-driven one. The
    // dialog is not opened here, which leaves a test time to replace the default answer.
    void init() {
        BackOfficeTest::init();
        m_backOffice->answer("GET", linesPath, 200, threeLines);
        m_screen = std::make_unique<CostsScreen>(m_backOffice->env());
        QVERIFY(QTest::qWaitForWindowExposed(&m_screen->window));
    }

    // The base class cleans up while the screen still exists. The reset then destroys the dialog,
    // the window and the registry, in that order.
    void cleanup() {
        BackOfficeTest::cleanup();
        m_screen.reset();
    }

    void showsTheDaysLines() {
        CostsScreen& screen = *m_screen;
        QVERIFY(screen.open());

        const QString title = QStringLiteral("Frais de caisse du jour - Caisse n°xxx - ")
                              + DateService::getFormattedDate(QDate::currentDate());
        QCOMPARE(screen.dialog->windowTitle(), title);
        // Also inside the dialog, for screens without a title bar.
        const auto* shownTitle = screen.dialog->findChild<QLabel*>(QStringLiteral("dialogTitle"));
        // The pointer is tested first, and a failed QVERIFY leaves the function, so the next line
        // never reads through null.
        QVERIFY(shownTitle && shownTitle->isVisible());
        QCOMPARE(shownTitle->text(), title);
        QCOMPARE(screen.dialog->rows().size(), 3);
        // Amounts are shown as the server wrote them: "40.00" keeps its point and "5,50" its
        // comma.
        QCOMPARE(screen.texts(0), QStringList({"F1", "Carburant", "101", "40.00", "20", "1,00"}));
        // Absent values show as empty inputs.
        QCOMPARE(screen.texts(1), QStringList({"F2", "", "102", "5,50", "20", "1,00"}));
        QCOMPARE(screen.texts(2), QStringList({"F3", "Timbres", "103", "", "20", "1,00"}));
        for (int row = 0; row < 3; ++row)
            QCOMPARE(screen.dialog->rows().at(row)->index(), row);
        // The last row to appear holds the focus, on its code.
        QTRY_COMPARE(screen.focusedCell(), std::make_pair(2, 0));
        QVERIFY(screen.dialog->saveButton()->isEnabled());
    }

    void anEmptyDayOffersOneEmptyRow() {
        // Replaces the three lines set in init() and must come before open(), which loads them.
        m_backOffice->answer("GET", linesPath, 200, "[]");
        CostsScreen& screen = *m_screen;
        QVERIFY(screen.open());
        QCOMPARE(screen.dialog->rows().size(), 1);
        QCOMPARE(screen.texts(0), QStringList({"", "", "", "", "", ""}));
        QTRY_COMPARE(screen.focusedCell(), std::make_pair(0, 0));
    }

    void aFailedLoadShowsTheErrorAndNothingToEdit() {
        m_backOffice->answer("GET", linesPath, 500, R"({"detail": "Caisse introuvable"})");
        CostsScreen& screen = *m_screen;
        // Opened directly, because the open() helper waits for loading to end, and after a failed
        // load isLoading() stays true.
        screen.dialog = CostsDialog::open(&screen.window, screen.registry);
        QTRY_COMPARE(screen.dialogMessage(), QStringLiteral("Exception: Caisse introuvable"));
        QVERIFY(screen.dialog->isLoading());
        QVERIFY(screen.dialog->rows().isEmpty());
        // Saving now would replace the day's costs with rows never shown.
        QVERIFY(!screen.dialog->saveButton()->isEnabled());
    }

    // The cells behave like one sequence of 18, with position = row * 6 + column. Right and Left
    // add or subtract 1, Down and Up 6, and a move outside 0 to 17 is dropped. Right from (0, 5)
    // goes from 5 to 6, which is (1, 0); Down from (2, 4) would be 22, so the focus stays.
    void arrowsMoveThroughTheInputs_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expectedRow");
        QTest::addColumn<int>("expectedColumn");
        QTest::newRow("right") << 0 << 0 << int(Qt::Key_Right) << 0 << 1;
        QTest::newRow("right at a row's end goes to the next row") << 0 << 5 << int(Qt::Key_Right) << 1 << 0;
        QTest::newRow("right on the very last input") << 2 << 5 << int(Qt::Key_Right) << 2 << 5;
        QTest::newRow("left") << 1 << 3 << int(Qt::Key_Left) << 1 << 2;
        QTest::newRow("left at a row's start goes to the previous row's end") << 1 << 0 << int(Qt::Key_Left) << 0 << 5;
        QTest::newRow("left on the very first input") << 0 << 0 << int(Qt::Key_Left) << 0 << 0;
        QTest::newRow("down keeps the column") << 0 << 3 << int(Qt::Key_Down) << 1 << 3;
        QTest::newRow("down on the last row") << 2 << 4 << int(Qt::Key_Down) << 2 << 4;
        QTest::newRow("up keeps the column") << 2 << 1 << int(Qt::Key_Up) << 1 << 1;
        QTest::newRow("up on the first row") << 0 << 4 << int(Qt::Key_Up) << 0 << 4;
    }

    void arrowsMoveThroughTheInputs() {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, key);
        QFETCH(int, expectedRow);
        QFETCH(int, expectedColumn);
        CostsScreen& screen = *m_screen;
        QVERIFY(screen.open());
        QVERIFY(screen.focusOn(row, static_cast<CostColumn>(column)));
        QLineEdit& start = screen.input(row, static_cast<CostColumn>(column));
        // Puts the caret inside the text, as each starting cell holds at least two characters. A
        // Left or Right that reached the input would move it to 0 or 2 and fail the last check.
        start.setCursorPosition(1);

        screen.press(static_cast<Qt::Key>(key));

        QTRY_COMPARE(screen.focusedCell(), std::make_pair(expectedRow, expectedColumn));
        // The arrow is taken by the move, never by the caret.
        QCOMPARE(start.cursorPosition(), 1);
    }

    // Two cases are left out because Enter does something else there: an empty designation opens
    // the catalogue, and the last column appends a row.
    void enterMovesOn_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("expectedColumn");
        QTest::newRow("code") << int(CostColumn::Code) << int(CostColumn::Designation);
        QTest::newRow("designation with its code") << int(CostColumn::Designation) << int(CostColumn::PieceNumber);
        QTest::newRow("voucher number") << int(CostColumn::PieceNumber) << int(CostColumn::Amount);
        QTest::newRow("amount") << int(CostColumn::Amount) << int(CostColumn::TaxRate);
        QTest::newRow("VAT rate") << int(CostColumn::TaxRate) << int(CostColumn::TaxAmount);
    }

    void enterMovesOn() {
        QFETCH(int, column);
        QFETCH(int, expectedColumn);
        CostsScreen& screen = *m_screen;
        QVERIFY(screen.open());
        QVERIFY(screen.focusOn(0, static_cast<CostColumn>(column)));
        // The spy must exist before the key is pressed, or a close caused by that key would go
        // uncounted.
        QSignalSpy closed(screen.dialog, &QDialog::finished);

        screen.press(Qt::Key_Return);

        QTRY_COMPARE(screen.focusedCell(), std::make_pair(0, expectedColumn));
        QCOMPARE(screen.dialog->rows().size(), 3);
        QVERIFY(!openPicker());
        QCOMPARE(closed.count(), 0); // Enter never reaches a button
    }

    void enterInTheLastColumnAppendsARow() {
        CostsScreen& screen = *m_screen;
        QVERIFY(screen.open());
        QVERIFY(screen.focusOn(0, CostColumn::TaxAmount)); // not the last row

        screen.press(Qt::Key_Return);

        // The new row goes to the end of the list although Enter was pressed in the first one.
        QTRY_COMPARE(screen.dialog->rows().size(), 4);
        QCOMPARE(screen.texts(3), QStringList({"", "", "", "", "", ""}));
        QCOMPARE(screen.dialog->rows().at(3)->index(), 3);
        QTRY_COMPARE(screen.focusedCell(), std::make_pair(3, 0));
    }

    // Only the empty designation matters: a code typed beforehand does not stop the catalogue from
    // opening.
    void enterInAnEmptyDesignationOpensTheCatalogue_data() {
        QTest::addColumn<QString>("code");
        QTest::newRow("no code") << QString();
        QTest::newRow("a code but no designation") << QStringLiteral("X9");
    }

    void enterInAnEmptyDesignationOpensTheCatalogue() {
        QFETCH(QString, code);
        // The third entry has no label, to check that it is still listed.
        m_backOffice->answer("GET", costsPath, 200,
                             R"([{"code": "K1", "label": "Carburant"}, {"code": "K2", "label": "Timbres"},
                                 {"code": "K3"}])");
        // No lines means one empty row, so row 0 has the empty designation this test needs.
        m_backOffice->answer("GET", linesPath, 200, "[]");
        CostsScreen& screen = *m_screen;
        QVERIFY(screen.open());
        screen.input(0, CostColumn::Code).setText(code);
        QVERIFY(screen.focusOn(0, CostColumn::Designation));

        screen.press(Qt::Key_Return);

        CostsQueryDialog* picker = nullptr;
        // The assignment is evaluated again at each poll, so the picker is set as soon as it
        // becomes visible. The inner parentheses mark the assignment as intended.
        QTRY_VERIFY((picker = openPicker()));
        QCOMPARE(picker->windowTitle(), QStringLiteral("Choisir un Frais"));
        const auto* shownTitle = picker->findChild<QLabel*>(QStringLiteral("dialogTitle"));
        QVERIFY(shownTitle);
        QCOMPARE(shownTitle->text(), QStringLiteral("Choisir un Frais"));
        // 40% of the main window's width and 60% of its height, not of the costs dialog's.
        QCOMPARE(picker->list()->size(), QSize(400, 480));
        QCOMPARE(picker->list()->count(), 3);
        QCOMPARE(picker->list()->item(0)->text(), QStringLiteral("Carburant"));
        QCOMPARE(picker->list()->item(2)->text(), QString()); // no designation: an empty entry
        QVERIFY(QTest::qWaitForWindowActive(picker));
        QVERIFY(shownTitle->isVisible());
        QTRY_VERIFY(picker->list()->hasFocus());

        // The list starts on its first entry, so one Down reaches the second, K2, and Return picks
        // it.
        KeyHelpers::press(*picker->list(), Qt::Key_Down);
        KeyHelpers::press(*picker->list(), Qt::Key_Return);

        QTRY_VERIFY(!openPicker());
        // The choice fills both the code and the designation, and a code typed before, such as X9,
        // is overwritten.
        QCOMPARE(screen.input(0, CostColumn::Code).text(), QStringLiteral("K2"));
        QCOMPARE(screen.input(0, CostColumn::Designation).text(), QStringLiteral("Timbres"));
        // Back in the designation, Enter now moves on.
        QTRY_COMPARE(screen.focusedCell(), std::make_pair(0, int(CostColumn::Designation)));
        screen.press(Qt::Key_Return);
        QTRY_COMPARE(screen.focusedCell(), std::make_pair(0, int(CostColumn::PieceNumber)));
    }

    void theCatalogueOpensThroughTheGivenOpener() {
        CostsScreen& screen = *m_screen;
        QList<std::pair<QWidget*, Cost*>> calls;
        QVERIFY(screen.open([&calls](QWidget* screenHandle, Cost& cost) { calls.append({screenHandle, &cost}); }));
        // Row 1 is the loaded line without a description, so Enter opens the catalogue there.
        QVERIFY(screen.focusOn(1, CostColumn::Designation));

        screen.press(Qt::Key_Return);

        // Compared without waiting: the opener is called while the key press is being handled.
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls[0].first, screen.dialog->rows().at(1));
        // The addresses are compared to make sure the opener gets the row's own cost, so that what
        // it writes lands in that row and not in a copy.
        QCOMPARE(calls[0].second, &screen.dialog->rows().at(1)->cost());
    }

    void aCatalogueThatCannotBeReadLeavesTheRow() {
        m_backOffice->answer("GET", costsPath, 500, R"({"detail": "Catalogue indisponible"})");
        CostsScreen& screen = *m_screen;
        QVERIFY(screen.open());
        QVERIFY(screen.focusOn(1, CostColumn::Designation));

        screen.press(Qt::Key_Return);

        // Waiting for the message first gives the next check its meaning: the request has been
        // answered by then, and still no picker is open.
        QTRY_COMPARE(screen.dialogMessage(), QStringLiteral("Exception: Catalogue indisponible"));
        QVERIFY(!openPicker());
        QCOMPARE(screen.texts(1), QStringList({"F2", "", "102", "5,50", "20", "1,00"}));
    }

    void deleteRemovesTheRowItWasPressedIn() {
        CostsScreen& screen = *m_screen;
        QVERIFY(screen.open());
        QVERIFY(screen.focusOn(1, CostColumn::Amount));

        screen.press(Qt::Key_Delete);

        QTRY_COMPARE(screen.dialog->rows().size(), 2);
        QCOMPARE(screen.designations(), QStringList({"Carburant", "Timbres"}));
        QCOMPARE(screen.dialog->rows().at(1)->index(), 2); // the others keep their numbers
        // The focus stays in the column, on the row that took the place.
        QTRY_COMPARE(screen.focusedCell(), std::make_pair(1, int(CostColumn::Amount)));
        QCOMPARE(screen.input(1, CostColumn::Amount).text(), QString()); // the key went to no other row

        // A row added now carries the number 2 as well; Delete still takes the row it is pressed in.
        QVERIFY(screen.focusOn(0, CostColumn::TaxAmount));
        screen.press(Qt::Key_Return);
        QTRY_COMPARE(screen.dialog->rows().size(), 3);
        // The number given is the row count before the addition, here 2, and the row left at
        // position 1 already has it. A row must therefore not be looked up by its number.
        QCOMPARE(screen.dialog->rows().at(2)->index(), 2);
        QTRY_COMPARE(screen.focusedCell(), std::make_pair(2, 0));
        // The text tells the new row from the one holding F3, which has the same number.
        KeyHelpers::typeText(*screen.dialog, QStringLiteral("NEW"));
        screen.press(Qt::Key_Delete);
        QTRY_COMPARE(screen.dialog->rows().size(), 2);
        QCOMPARE(screen.designations(), QStringList({"Carburant", "Timbres"}));
        QCOMPARE(screen.input(1, CostColumn::Code).text(), QStringLiteral("F3"));
    }

    void removedRowsLeaveNoStopInTheKeyboardOrder() {
        CostsScreen& screen = *m_screen;
        QVERIFY(screen.open());
        QVERIFY(screen.focusOn(1, CostColumn::Code));
        screen.press(Qt::Key_Delete);
        QTRY_COMPARE(screen.dialog->rows().size(), 2);
        // Two rows of six inputs make 12. A count of 18 would mean the removed row's inputs were
        // still registered.
        QCOMPARE(screen.controller().fieldFocus().size(), std::size_t(12));

        // From here the moves cross the gap left by the removed row, down, up and backwards. A
        // leftover entry would catch the focus on the way.
        QVERIFY(screen.focusOn(0, CostColumn::TaxRate));
        screen.press(Qt::Key_Down);
        QTRY_COMPARE(screen.focusedCell(), std::make_pair(1, int(CostColumn::TaxRate)));
        screen.press(Qt::Key_Up);
        QTRY_COMPARE(screen.focusedCell(), std::make_pair(0, int(CostColumn::TaxRate)));
        QVERIFY(screen.focusOn(1, CostColumn::Code));
        screen.press(Qt::Key_Left);
        QTRY_COMPARE(screen.focusedCell(), std::make_pair(0, int(CostColumn::TaxAmount)));
    }

    void deletingTheOnlyRowLeavesAnEmptyOne() {
        m_backOffice->answer("GET", linesPath, 200, linesJson({lineJson(1, "F1", "Carburant", "101", "40.00")}));
        CostsScreen& screen = *m_screen;
        QVERIFY(screen.open());
        QVERIFY(screen.focusOn(0, CostColumn::Designation));
        screen.press(Qt::Key_Delete);
        // The texts are polled and not the row count, which is 1 both before and after the
        // deletion and would pass at once.
        QTRY_COMPARE(screen.texts(0), QStringList({"", "", "", "", "", ""}));
        QCOMPARE(screen.dialog->rows().size(), 1);
        QTRY_COMPARE(screen.focusedCell(), std::make_pair(0, int(CostColumn::Designation)));
    }

    void savingSendsTheTypedTexts() {
        m_backOffice->answer("GET", linesPath, 200, linesJson({lineJson(1, "F1", "Carburant", "101", "40.00")}));
        m_backOffice->answer("PUT", costsPath, 200, "[]");
        CostsScreen& screen = *m_screen;
        QVERIFY(screen.open());
        QVERIFY(screen.focusOn(0, CostColumn::TaxAmount));
        screen.press(Qt::Key_Return);
        QTRY_COMPARE(screen.focusedCell(), std::make_pair(1, 0));
        // Each Right moves to the next column. After the sixth text there is no further input, so
        // the focus stays in the last column, where the Return below appends another row.
        for (const char* text : {"K2", "Peage", "7", "12,50", "20", "2,08"}) {
            KeyHelpers::typeText(*screen.dialog, QString::fromLatin1(text));
            screen.press(Qt::Key_Right);
        }
        // A row added and left empty is no cost.
        screen.press(Qt::Key_Return);
        QTRY_COMPARE(screen.dialog->rows().size(), 3);
        QSignalSpy closed(screen.dialog, &QDialog::finished);
        // Holding the answers keeps the save pending, which shows that the dialog closes without
        // waiting for it.
        m_backOffice->holdAnswers();

        QTest::mouseClick(screen.dialog->saveButton(), Qt::LeftButton);

        // Closed at once, before the server answers.
        QCOMPARE(closed.count(), 1);
        QTRY_COMPARE(m_backOffice->heldCount(), 1);
        m_backOffice->releaseHeld();
        QTRY_COMPARE(screen.windowMessage(), savedText);
        QCOMPARE(screen.windowBar->current()->kind, SnackBar::Kind::Success);
        const QList<RecordedRequest> puts = m_backOffice->requestsTo("PUT", costsPath);
        QCOMPARE(puts.size(), 1);
        // The whole list goes out in one request, with the texts as typed and under other keys
        // than those loaded: cost_code becomes code, no_piece becomes piece_number, and vat_rate
        // becomes tax_rate. The empty third row is missing from it.
        QCOMPARE(compactBody(puts[0]),
                 QStringLiteral(R"([{"code":"F1","designation":"Carburant","piece_number":"101","amount":"40.00",)"
                                R"("tax_rate":"20","tax_amount":"1,00"},)"
                                R"({"code":"K2","designation":"Peage","piece_number":"7","amount":"12,50",)"
                                R"("tax_rate":"20","tax_amount":"2,08"}])"));
        QVERIFY(!screen.controller().hasUnsavedRows());
    }

    void aFailedSaveKeepsTheRowsForTheNextOpening() {
        m_backOffice->answer("PUT", costsPath, 500, R"({"detail": "Base indisponible"})");
        CostsScreen& screen = *m_screen;
        QVERIFY(screen.open());
        QVERIFY(screen.focusOn(1, CostColumn::Designation));
        // The second line came without a description, so the typed word is the whole designation.
        KeyHelpers::typeText(*screen.dialog, QStringLiteral("Parking"));
        QVERIFY(screen.focusOn(0, CostColumn::Code));
        screen.press(Qt::Key_Delete);
        QTRY_COMPARE(screen.dialog->rows().size(), 2);

        QTest::mouseClick(screen.dialog->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(screen.windowMessage(), QStringLiteral("Exception: Base indisponible"));
        // Takes the error down so that the success message of the second save can become the
        // current one.
        screen.windowBar->expireCurrent();
        QTRY_VERIFY(!screen.dialog); // deleted on closing
        // From here on the record holds just the requests of the second opening and what follows.
        m_backOffice->clearRequests();

        QVERIFY(screen.open());
        // No load was sent: the rows come from the controller, with the typed designation and the
        // deletion both kept.
        QVERIFY(m_backOffice->requestsTo("GET", linesPath).isEmpty());
        QCOMPARE(screen.designations(), QStringList({"Parking", "Timbres"}));
        QVERIFY(screen.dialog->findChild<QLabel*>(QStringLiteral("unsavedCostsNotice"))->isVisible());

        // Once saved, the next opening shows the server's lines again.
        m_backOffice->answer("PUT", costsPath, 200, "[]");
        QTest::mouseClick(screen.dialog->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(screen.windowBar->current()->text, savedText);
        QTRY_VERIFY(!screen.dialog);
        QVERIFY(screen.open());
        // The fake still answers with the three original lines, as the PUT does not change them.
        // Seeing them proves that the rows were loaded again and not taken from the controller.
        QCOMPARE(screen.designations(), QStringList({"Carburant", "", "Timbres"}));
        QVERIFY(!screen.dialog->findChild<QLabel*>(QStringLiteral("unsavedCostsNotice"))->isVisible());
    }

    void escapeClosesWithoutSaving() {
        CostsScreen& screen = *m_screen;
        QVERIFY(screen.open());
        // finished is emitted however a dialog is closed, so the spy counts a rejection as well as
        // an acceptance.
        QSignalSpy closed(screen.dialog, &QDialog::finished);
        screen.press(Qt::Key_Escape);
        QCOMPARE(closed.count(), 1);
        QVERIFY(m_backOffice->requestsTo("PUT", costsPath).isEmpty());
    }

private:
    // Rebuilt for each test, so unsaved rows kept by one controller cannot reach the next test.
    std::unique_ptr<CostsScreen> m_screen;
};

// The moc file is included after this because the Q_OBJECT class is defined in a source file;
// without it the class's meta-object code would be missing at link time.
KORVELL_TEST_MAIN(CostsTest)
#include "tst_costs.moc"
