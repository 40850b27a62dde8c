// The invoice grid typed from the keyboard: cells, Enter rules, validation, Up / Down, the
// deletion of a line with its confirmation, and a long invoice. A real registry and window
// (the main window's handle) host the grid; keys are pressed on the window.

#include "components/dialogs/delete_line_dialog.h"
#include "components/table_cells/input_table_line.h"
#include "components/table_cells/read_only_table_cell.h"
#include "components/tables/invoice_grid_row.h"
#include "components/tables/main_table.h"
#include "components/tables/product_list.h"
#include "controllers/app_controller.h"
#include "controllers/client_controller.h"
#include "components/dialogs/article_needed_dialog.h"
#include "controllers/focus_controller.h"
#include "controllers/table_controller.h"
#include "core/controller_registry.h"
#include "gui/screen_services/table_service.h"
#include "controllers/vat_controller.h"
#include "gui/screen_controllers/dialog_controller.h"
#include "support/key_helpers.h"
#include "support/test_main.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

// The values are positions in a row's cells(), from left to right, so they must follow the order
// of the grid's columns. Code, Name, Quantity and Price are editable; the other five are
// read-only.
enum Column { Code = 0, Name = 1, Package = 2, Quantity = 3, TotalQuantity = 4, Price = 5, NetPrice = 6, Total = 7, VatCode = 8 };
using Cell = std::pair<int, int>;

// The message an editable cell carries when its text is not acceptable. An empty string, in the
// tests below, means the cell has no complaint.
const QString invalidValue = QStringLiteral("Veuillez entrer une valeur valide");

// The rate comes first, then the code. The same value later serves as the key when the total
// before tax is read for one rate.
const Vat vat20{QStringLiteral("20.0"), QStringLiteral("1")};

// Price 12.50, six units a package, VAT code 1 at 20%: with the client's 10% rebate, 11.25 net.
Article screws() {
    // With the rebate, one package is worth 6 × 11.25 = 67.50 before tax, and three packages
    // 202.50. The totals expected below rest on these figures, so a change of price or packaging
    // here changes them too.
    return Article{QStringLiteral("7"), QStringLiteral("Vis"), QStringLiteral("12.50"), QStringLiteral("ART1"), 6, vat20};
}

// The grid in a window that stands for the main window.
struct GridScreen {
    // Declared first, hence destroyed last: the table is given a reference to the registry and
    // lives in the window, so the window has to go before it. mainTable is a child of the window,
    // which deletes it.
    ControllerRegistry registry;
    QWidget window;
    MainTable* mainTable;

    GridScreen() {
        registry.get<VatController>().setVats({vat20, {QStringLiteral("5.5"), QStringLiteral("2")}});
        // The window is the screen context too, as in the application: the dialogs opened over
        // the grid go with it.
        registry.get<DialogController>().setScreenContext(&window);
        registry.get<DialogController>().setMainWindow(&window);
        auto* layout = new QVBoxLayout(&window);
        mainTable = new MainTable(registry, &window);
        layout->addWidget(mainTable);
        // The height decides how many rows are in view, and so the limits on built rows in the
        // scrolling tests.
        window.resize(1280, 900);
        window.show();
    }

    TableController& table() { return registry.get<TableController>(); }
    FocusController& focus() { return registry.get<FocusController>(); }
    ProductList& grid() { return *mainTable->productList(); }
    // The reference points into the table's own list, so it should be taken again after lines have
    // been added. A row out of range throws, through at().
    const ArticleLinePtr& line(int row) { return table().lines().at(row); }

    // What choosing a client does: a client with a 10% rebate, one empty line, the focus in it.
    void chooseClient() {
        Client client;
        client.id = 1;
        client.code = QStringLiteral("C001");
        client.name = QStringLiteral("Quincaillerie Dupont");
        // The 10 is a percentage: 12.50 becomes 11.25. It applies to the lines typed afterwards,
        // even to one without an article.
        client.rebate = Rebate{1, QStringLiteral("R10"), QStringLiteral("10"), std::nullopt};
        registry.get<ClientController>().selectClient(client);
        focus().setClientChosen(true);
        // The focus comes last because the table has no line until the client is chosen, so there
        // would be nothing to focus earlier.
        focus().firstLine()->requestFocus();
    }

    // What the article search does once an article is chosen: the line filled, the focus on
    // its quantity.
    void chooseArticle(int row) {
        // The request may be carried out only once events are processed, which is why callers wait
        // for the focus with QTRY_COMPARE before typing.
        table().updateLine(*line(row), screws());
        line(row)->quantityFocus().requestFocus();
    }

    // An invoice of `articleLines` lines holding the article, then one empty line.
    void fillInvoice(int articleLines) {
        // At each turn line i is the last one and empty: it is filled, then a new empty line is
        // added after it. With 2 the invoice has three lines, articles on rows 0 and 1; with 0 it
        // has the single empty line left by chooseClient().
        chooseClient();
        for (int i = 0; i < articleLines; ++i) {
            table().updateLine(*line(i), screws());
            TableService(registry).addNewLine();
        }
    }

    // Null when the row has no widget, which is the ordinary state of a line out of view. The
    // column must be from 0 to 8, as at() throws beyond that.
    LineCell* cell(int row, int column) {
        InvoiceGridRow* rowWidget = grid().rowWidget(row);
        return rowWidget ? rowWidget->cells().at(column) : nullptr;
    }
    // Null for a read-only column as well as for a row that is not built, so the cast also tells
    // the two kinds of cell apart.
    InputTableLine* editable(int row, int column) { return dynamic_cast<InputTableLine*>(cell(row, column)); }
    QLineEdit* input(int row, int column) {
        InputTableLine* cell = editable(row, column);
        return cell ? cell->input() : nullptr;
    }
    // The placeholder text makes a comparison fail with something readable when the row is not
    // built, or when the column is an editable one, instead of crashing on a null cell.
    QString shown(int row, int column) {
        const auto* readOnly = dynamic_cast<const ReadOnlyTableCell*>(cell(row, column));
        return readOnly ? readOnly->text() : QStringLiteral("<not built>");
    }

    // The editable cell holding the focus, {-1, -1} when none.
    Cell focusedCell() {
        // Goes through all the lines and asks the widgets, not the focus controller, so it reports
        // where keys would really land. Rows that are not built have no input and are passed over.
        for (int row = 0; row < int(table().lines().size()); ++row) {
            for (int column : {Code, Name, Quantity, Price}) {
                QLineEdit* cellInput = input(row, column);
                if (cellInput && cellInput->hasFocus())
                    return {row, column};
            }
        }
        return {-1, -1};
    }

    void type(const QString& text) { KeyHelpers::typeText(window, text); }
    void press(Qt::Key key) { KeyHelpers::press(window, key); }
    // Empties the focused cell the way the cashier would.
    void clearFocusedCell() {
        // Select all, then erase, both as key presses, so the input reacts as it does to typing.
        // The cell must already have the focus, since the keys are sent to the window.
        QTest::keyClick(window.windowHandle(), Qt::Key_A, Qt::ControlModifier);
        press(Qt::Key_Backspace);
    }

    // A line's focus handles cover only the editable cells, so column and position differ:
    // Quantity is column 3 but handle 2, Price is column 5 but handle 3. Other columns have no
    // handle and must not be passed. QTRY_COMPARE returns from the function it stands in, so this
    // helper has to stay void.
    void focusCell(int row, int column) {
        const std::vector<FocusHandle*> handles = line(row)->nodes();
        const int position = column == Code ? 0 : column == Name ? 1 : column == Quantity ? 2 : 3;
        handles.at(position)->requestFocus();
        QTRY_COMPARE(focusedCell(), Cell(row, column));
    }

    // Null when no confirmation is open. The tests wait for null to know that the dialog has been
    // destroyed, not just hidden.
    DeleteLineDialog* deleteDialog() { return window.findChild<DeleteLineDialog*>(); }
};

} // namespace

class InvoiceGridTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A new registry and window for each test, so no line or focus carries over. The wait matters
    // because keys are sent to the window handle, and the window has to be on screen to receive
    // them.
    void init() {
        m_screen = std::make_unique<GridScreen>();
        QVERIFY(QTest::qWaitForWindowExposed(&m_screen->window));
    }
    // Destroying the window takes with it any dialog a test has left open over the grid, such as
    // the "article needed" one.
    void cleanup() { m_screen.reset(); }

    void choosingAClientGivesOneEmptyLineWithTheFocus() {
        GridScreen& screen = *m_screen;
        QCOMPARE(screen.table().lines().size(), 0u);
        screen.chooseClient();
        QCOMPARE(screen.table().lines().size(), 1u);
        // Only the focus needs a wait; the line and its cells are already there when
        // chooseClient() returns.
        QTRY_COMPARE(screen.focusedCell(), Cell(0, Code));
        QCOMPARE(screen.input(0, Quantity)->text(), QStringLiteral("1"));
        QCOMPARE(screen.shown(0, Package), QStringLiteral("1"));
        QCOMPARE(screen.shown(0, VatCode), QStringLiteral("0"));
        // Without an article the net price and the total are blank, not zero.
        QCOMPARE(screen.shown(0, NetPrice), QString());
        QCOMPARE(screen.shown(0, Total), QString());
    }

    void aWholeLineIsTypedAndANewLineFollows() {
        GridScreen& screen = *m_screen;
        screen.chooseClient();
        QTRY_COMPARE(screen.focusedCell(), Cell(0, Code));
        screen.type(QStringLiteral("ART1"));
        QCOMPARE(screen.line(0)->articleCodeBuffer.text(), QStringLiteral("ART1"));
        // Enter with a code hands over to the article search, which fills the line.
        screen.press(Qt::Key_Return);
        // The focus stays on the code, as no article has been chosen yet. The next call plays the
        // part of the search's answer.
        QCOMPARE(screen.focusedCell(), Cell(0, Code));
        screen.chooseArticle(0);
        QTRY_COMPARE(screen.focusedCell(), Cell(0, Quantity));
        QCOMPARE(screen.input(0, Name)->text(), QStringLiteral("Vis"));
        QCOMPARE(screen.shown(0, Package), QStringLiteral("6"));
        // 12.50 less 10% is 11.25, and one package of six gives 67.50. These figures appear as
        // soon as the article is set, without Enter.
        QCOMPARE(screen.shown(0, NetPrice), QStringLiteral("11.25 €"));
        QCOMPARE(screen.shown(0, Total), QStringLiteral("67.50 €"));
        QCOMPARE(screen.shown(0, VatCode), QStringLiteral("1"));

        screen.clearFocusedCell();
        screen.type(QStringLiteral("3"));
        screen.press(Qt::Key_Return);
        QTRY_COMPARE(screen.focusedCell(), Cell(0, Price));
        // 3 packages of 6 make 18 units, and 18 × 11.25 = 202.50 before tax. With 20% VAT the
        // invoice comes to 243.
        QCOMPARE(screen.shown(0, TotalQuantity), QStringLiteral("18"));
        QCOMPARE(screen.shown(0, Total), QStringLiteral("202.50 €"));
        QCOMPARE(screen.table().totalPriceTTC(), 243.0);

        screen.clearFocusedCell();
        screen.type(QStringLiteral("13.00"));
        // The keypad's Enter this time, where the steps before used Return: both keys must confirm
        // a cell.
        screen.press(Qt::Key_Enter);
        QCOMPARE(screen.table().lines().size(), 2u);
        QTRY_COMPARE(screen.focusedCell(), Cell(1, Code));
        // 13.00 less 10% is 11.7, and 18 × 11.7 = 210.60. The net price is shown without padding,
        // while the total keeps two decimals.
        QCOMPARE(screen.shown(0, NetPrice), QStringLiteral("11.7 €"));
        QCOMPARE(screen.shown(0, Total), QStringLiteral("210.60 €"));
        // Line ids start at 1, so the line on row 1 has id 2.
        QCOMPARE(screen.line(1)->lineId, 2);
        QVERIFY(screen.line(1)->isEmpty());
        QCOMPARE(screen.input(1, Quantity)->text(), QStringLiteral("1"));
    }

    // A cell reached by the keyboard has its whole text selected: typing replaces it.
    void typingInACellReachedByTheKeyboardReplacesItsText() {
        GridScreen& screen = *m_screen;
        screen.chooseClient();
        QTRY_COMPARE(screen.focusedCell(), Cell(0, Code));
        screen.type(QStringLiteral("ART1"));
        screen.press(Qt::Key_Return);
        screen.chooseArticle(0);
        QTRY_COMPARE(screen.focusedCell(), Cell(0, Quantity));
        QCOMPARE(screen.input(0, Quantity)->text(), QStringLiteral("1"));
        // The cell already holds "1". Without the selection the new digit would join it, and the
        // total quantity would no longer be 3 × 6 = 18.
        screen.type(QStringLiteral("3"));
        screen.press(Qt::Key_Return);
        QTRY_COMPARE(screen.focusedCell(), Cell(0, Price));
        QCOMPARE(screen.line(0)->quantityBuffer.text(), QStringLiteral("3"));
        QCOMPARE(screen.shown(0, TotalQuantity), QStringLiteral("18"));
    }

    void enterOnEmptyArticleCellsMovesBetweenCodeAndName() {
        GridScreen& screen = *m_screen;
        screen.chooseClient();
        QTRY_COMPARE(screen.focusedCell(), Cell(0, Code));
        // Two presses with nothing typed: the first goes from the code to the name, and the
        // second, with both still empty, asks for an article.
        screen.press(Qt::Key_Return);
        QTRY_COMPARE(screen.focusedCell(), Cell(0, Name));
        screen.press(Qt::Key_Return);
        // "Article needed" comes up over the grid (the focus it gives back on closing is the
        // article search's test).
        QTRY_VERIFY(qobject_cast<ArticleNeededDialog*>(QApplication::activeModalWidget()));
    }

    void theQuantityTakesDigitsUpTo9999_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expectedText");
        QTest::addColumn<QString>("expectedMessage");
        QTest::newRow("a letter is dropped") << "12a" << "12" << "";
        // The cap replaces the number instead of refusing the last key: 1000 is still accepted,
        // and the fifth digit makes 10000, which becomes 9999.
        QTest::newRow("10000 becomes 9999") << "10000" << "9999" << "";
        QTest::newRow("more digits stay at 9999") << "123456" << "9999" << "";
        // Characters are dropped one by one and the text is not read as a number, so "-2.5" leaves
        // the digits 2 and 5, that is 25.
        QTest::newRow("signs and points are dropped") << "-2.5" << "25" << "";
        // Zero and empty are kept as typed and only flagged, so the cashier can pass through them
        // while correcting a quantity.
        QTest::newRow("zero") << "0" << "0" << invalidValue;
        QTest::newRow("empty") << "" << "" << invalidValue;
    }
    void theQuantityTakesDigitsUpTo9999() {
        QFETCH(QString, typed);
        QFETCH(QString, expectedText);
        QFETCH(QString, expectedMessage);
        GridScreen& screen = *m_screen;
        screen.chooseClient();
        screen.focusCell(0, Quantity);
        // A new line starts at "1", which has to go before the text of the row is typed. In the
        // "empty" row this erasing is the whole of the test.
        screen.clearFocusedCell();
        screen.type(typed);
        // The input, the line's own text and the message are read with no wait after the keys: the
        // three must already agree when the last key has been handled.
        QCOMPARE(screen.input(0, Quantity)->text(), expectedText);
        QCOMPARE(screen.line(0)->quantityBuffer.text(), expectedText);
        QCOMPARE(screen.editable(0, Quantity)->message(), expectedMessage);
    }

    void aPasteIntoTheQuantityBringsItsDigits() {
        GridScreen& screen = *m_screen;
        screen.chooseClient();
        screen.focusCell(0, Quantity);
        screen.clearFocusedCell();
        // A paste arrives as one piece of text and not key by key, so it shows that the digit
        // filter covers the whole text: "1a2" leaves 12.
        QGuiApplication::clipboard()->setText(QStringLiteral("1a2"));
        QTest::keyClick(screen.window.windowHandle(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(screen.line(0)->quantityBuffer.text(), QStringLiteral("12"));
    }

    // A saved delete line comes back as an ordinary line with its negative quantity: shown and
    // kept as it is, although no minus sign can be typed.
    void aSavedLineKeepsItsNegativeQuantity() {
        GridScreen& screen = *m_screen;
        screen.chooseClient();
        InvoicePendingLine saved;
        saved.articleId = 7;
        saved.articleCode = QStringLiteral("ART1");
        saved.articleName = QStringLiteral("Vis");
        saved.articlePackaging = 6;
        saved.quantity = QStringLiteral("-3");
        saved.unitPriceWithoutTax = QStringLiteral("12.50");
        // -3 packages of 6 at 11.25 net make -202.50, the total a delete line for three packages
        // would have been saved with.
        saved.totalWithoutTax = QStringLiteral("-202.50");
        saved.vat = vat20;
        // Added after the empty line that came with the client, so the saved line is on row 1.
        TableService(screen.registry).addNewLine({.invoicePendingLine = saved, .notify = true});
        QCOMPARE(screen.input(1, Quantity)->text(), QStringLiteral("-3"));
        QCOMPARE(screen.line(1)->quantityBuffer.text(), QStringLiteral("-3"));
        QCOMPARE(screen.shown(1, Total), QStringLiteral("-202.50 €"));
        screen.focusCell(1, Quantity);
        // Arriving in the cell selects its text. End drops the selection, so the letter is tried
        // after "-3" and does not stand in for it; the letter must be dropped without the minus
        // sign going too.
        screen.press(Qt::Key_End);
        screen.type(QStringLiteral("a"));
        QCOMPARE(screen.line(1)->quantityBuffer.text(), QStringLiteral("-3"));
    }

    // A zero quantity is flagged yet confirmed; an empty one stops the recomputation.
    void enterOnTheQuantity_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Cell>("expectedFocus");
        QTest::addColumn<QString>("expectedTotal");
        QTest::newRow("zero") << "0" << Cell(0, Price) << "0.00 €";
        // The total stays that of quantity 1, 6 × 11.25 = 67.50, and the focus does not move, so
        // the cashier has to give a quantity before going on.
        QTest::newRow("empty") << "" << Cell(0, Quantity) << "67.50 €";
    }
    void enterOnTheQuantity() {
        QFETCH(QString, typed);
        QFETCH(Cell, expectedFocus);
        QFETCH(QString, expectedTotal);
        GridScreen& screen = *m_screen;
        screen.chooseClient();
        screen.chooseArticle(0);
        QTRY_COMPARE(screen.focusedCell(), Cell(0, Quantity));
        // One package at 20% VAT, 67.50 × 1.2 = 81. With an empty quantity the invoice must keep
        // this total, while zero brings it to 0.
        const double totalBefore = screen.table().totalPriceTTC();
        screen.clearFocusedCell();
        screen.type(typed);
        screen.press(Qt::Key_Return);
        QTRY_COMPARE(screen.focusedCell(), expectedFocus);
        QCOMPARE(screen.shown(0, Total), expectedTotal);
        QCOMPARE(screen.table().totalPriceTTC(), typed.isEmpty() ? totalBefore : 0.0);
    }

    void aCommaPriceIsRefusedAndKeepsTheFocus() {
        GridScreen& screen = *m_screen;
        screen.chooseClient();
        screen.chooseArticle(0);
        screen.focusCell(0, Price);
        screen.clearFocusedCell();
        // An empty price is not flagged, unlike an empty quantity. The message comes only once the
        // comma has been typed.
        QCOMPARE(screen.editable(0, Price)->message(), QString());
        screen.type(QStringLiteral("12,50"));
        QCOMPARE(screen.editable(0, Price)->message(), invalidValue);
        screen.press(Qt::Key_Return);
        // Lets a pending focus move take place before the check. Without this, the comparison
        // could pass simply because the move had not happened yet.
        QCoreApplication::processEvents();
        QCOMPARE(screen.focusedCell(), Cell(0, Price));
        QCOMPARE(screen.table().lines().size(), 1u);
        // The refused price is not used in the calculation: the total is still the one made from
        // 12.50.
        QCOMPARE(screen.shown(0, Total), QStringLiteral("67.50 €"));
    }

    void enterOnAPriceAddsALineOnlyAtTheEndOfArticleLines_data() {
        QTest::addColumn<int>("articleLines");
        QTest::addColumn<int>("row");
        // Each row lacks one of the two conditions for a new line. Here the line has an article
        // but two lines follow it; in the next row it is the last line but has no article. The
        // case with both is in aWholeLineIsTypedAndANewLineFollows.
        QTest::newRow("a line that is not the last") << 2 << 0;
        QTest::newRow("the last line, without an article") << 0 << 0;
    }
    void enterOnAPriceAddsALineOnlyAtTheEndOfArticleLines() {
        QFETCH(int, articleLines);
        QFETCH(int, row);
        GridScreen& screen = *m_screen;
        screen.fillInvoice(articleLines);
        const auto rowsBefore = screen.table().lines().size();
        screen.focusCell(row, Price);
        screen.clearFocusedCell();
        screen.type(QStringLiteral("5"));
        screen.press(Qt::Key_Return);
        // The focus is expected to stay where it is, so events are processed first to let any
        // unwanted move show itself.
        QCoreApplication::processEvents();
        QCOMPARE(screen.focusedCell(), Cell(row, Price));
        QCOMPARE(screen.table().lines().size(), rowsBefore);
        // The line is recomputed all the same: 5 less 10%.
        QCOMPARE(screen.shown(row, NetPrice), QStringLiteral("4.5 €"));
    }

    void upAndDownMoveToTheFirstCellAndStopAtTheEnds_data() {
        QTest::addColumn<Cell>("from");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Cell>("expected");
        // The target is the code cell whatever column the key was pressed in: from the price on
        // row 1, Up goes to the code on row 0.
        QTest::newRow("up") << Cell(1, Price) << Qt::Key_Up << Cell(0, Code);
        QTest::newRow("down") << Cell(0, Name) << Qt::Key_Down << Cell(1, Code);
        // At either end the key does nothing at all: the focus stays in its column and is not sent
        // to the code.
        QTest::newRow("up on the first line") << Cell(0, Quantity) << Qt::Key_Up << Cell(0, Quantity);
        QTest::newRow("down on the last line") << Cell(2, Name) << Qt::Key_Down << Cell(2, Name);
    }
    void upAndDownMoveToTheFirstCellAndStopAtTheEnds() {
        QFETCH(Cell, from);
        QFETCH(Qt::Key, key);
        QFETCH(Cell, expected);
        GridScreen& screen = *m_screen;
        // Rows 0 and 1 hold the article and row 2 is empty, which makes row 2 the last line in the
        // data above.
        screen.fillInvoice(2);
        screen.focusCell(from.first, from.second);
        screen.press(key);
        QCoreApplication::processEvents();
        QTRY_COMPARE(screen.focusedCell(), expected);
    }

    void deletingALine_data() {
        QTest::addColumn<bool>("emptyLineAfter");
        QTest::newRow("the only article line, an empty line after it") << true;
        QTest::newRow("the last line, holding an article") << false;
    }
    void deletingALine() {
        QFETCH(bool, emptyLineAfter);
        GridScreen& screen = *m_screen;
        // The two cases start differently and must end alike. In the first an empty line already
        // follows the article; in the second the article is put on the only line, so the deletion
        // has to supply the empty line itself.
        screen.fillInvoice(emptyLineAfter ? 1 : 0);
        if (!emptyLineAfter)
            screen.table().updateLine(*screen.line(0), screws());
        screen.focusCell(0, Quantity);
        screen.clearFocusedCell();
        screen.type(QStringLiteral("3"));
        // Enter brings the line's total to 3 × 6 × 11.25 = 202.50, the figure the confirmation has
        // to show.
        screen.press(Qt::Key_Return);
        QTRY_COMPARE(screen.focusedCell(), Cell(0, Price));

        screen.press(Qt::Key_Delete);
        QTRY_VERIFY(screen.deleteDialog() && screen.deleteDialog()->isVisible());
        // Valid only until the deletion is confirmed: the dialog is destroyed afterwards, so
        // nothing below that point may use this reference.
        DeleteLineDialog& dialog = *screen.deleteDialog();
        QVERIFY(dialog.isModal());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Suppression de ligne"));
        QStringList texts;
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            texts << label->text();
        // The accent in this text is a plain u followed by a combining circumflex, two characters.
        // Strings are compared character by character, so the single letter û would not match even
        // though it looks the same.
        QVERIFY2(texts.contains(QStringLiteral("Êtes-vous su\u0302r de vouloir supprimer cette ligne ?")),
                 qPrintable(texts.join(" | ")));
        QVERIFY(texts.contains(QStringLiteral("Article : ART1 - Vis")));
        QVERIFY(texts.contains(QStringLiteral("Quantité : 3")));
        QVERIFY(texts.contains(QStringLiteral("Prix : 12.50")));
        QVERIFY(texts.contains(QStringLiteral("Total : ")));
        // The caption and the amount are two separate labels. The amount is found by its object
        // name, so renaming it in the dialog breaks this line.
        QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("deleteLineTotal"))->text(), QStringLiteral("202.50"));
        QCOMPARE(dialog.deleteButton()->text(), QStringLiteral("Supprimer la ligne"));
        QCOMPARE(dialog.cancelButton()->text(), QStringLiteral("Annuler"));

        dialog.deleteButton()->click();
        QTRY_VERIFY(!screen.deleteDialog());
        const auto& lines = screen.table().lines();
        // Deleting removes nothing: the original stays, its negation is inserted after it, and an
        // empty line closes the invoice. Ids run from 1 to 3 and row indexes from 0 to 2, so
        // inserted lines must be numbered along with the rest.
        QCOMPARE(lines.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(lines[i]->lineId, i + 1);
            QCOMPARE(lines[i]->rowIndex, i);
        }
        QVERIFY(lines[0]->isDeleted());
        QVERIFY(lines[1]->isDeleteLine);
        QVERIFY(lines[2]->isOrdinary() && lines[2]->isEmpty());
        // 243 and -243 cancel out. Qt's comparison of doubles gives no tolerance around zero, so
        // the sum has to be exactly 0.
        QCOMPARE(screen.table().totalPriceTTC(), 0.0);
        QCOMPARE(screen.table().totalPriceHT().value(vat20), 0.0);

        // Grey, frozen rows showing the copy and its negation.
        for (int row : {0, 1}) {
            // The background fill is what marks a row as grey, and the empty line after the two
            // must not have it.
            QVERIFY(screen.grid().rowWidget(row)->autoFillBackground());
            for (int column : {Code, Name, Quantity, Price})
                QVERIFY(!screen.input(row, column)->isEnabled());
        }
        QVERIFY(!screen.grid().rowWidget(2)->autoFillBackground());
        QCOMPARE(screen.input(0, Quantity)->text(), QStringLiteral("3"));
        QCOMPARE(screen.input(1, Quantity)->text(), QStringLiteral("-3"));
        // The sign carries through the row: -3 × 6 = -18 units, and -18 × 11.25 = -202.50.
        QCOMPARE(screen.shown(1, TotalQuantity), QStringLiteral("-18"));
        QCOMPARE(screen.shown(1, Total), QStringLiteral("-202.50 €"));
        // A frozen cell is not validated, even with a negative quantity.
        QCOMPARE(screen.editable(1, Quantity)->message(), QString());
        QTRY_COMPARE(screen.focusedCell(), Cell(2, Code));
        QCOMPARE(screen.focus().lineFocusKeys(), (std::vector<int>{2, 3}));
    }

    void cancellingADeletionGivesTheFocusBack() {
        GridScreen& screen = *m_screen;
        screen.fillInvoice(1);
        screen.focusCell(0, Quantity);
        // Puts the caret before the "1" with nothing selected, the place where Delete would erase
        // the digit if the key reached the input.
        screen.press(Qt::Key_Home);
        screen.press(Qt::Key_Delete);
        QTRY_VERIFY(screen.deleteDialog() && screen.deleteDialog()->isVisible());
        // The key opened the confirmation instead of erasing a digit.
        QCOMPARE(screen.line(0)->quantityBuffer.text(), QStringLiteral("1"));
        // Escape is pressed on the Cancel button, so this covers leaving the dialog from the
        // keyboard. The focus must then return to the cell the deletion was asked from.
        KeyHelpers::press(*screen.deleteDialog()->cancelButton(), Qt::Key_Escape);
        QTRY_VERIFY(!screen.deleteDialog());
        QTRY_COMPARE(screen.focusedCell(), Cell(0, Quantity));
        QCOMPARE(screen.table().lines().size(), 2u);
        QVERIFY(screen.line(0)->isOrdinary());
    }

    void deleteOnAnEmptyLineDoesNothing() {
        GridScreen& screen = *m_screen;
        screen.chooseClient();
        screen.focusCell(0, Quantity);
        screen.press(Qt::Key_Delete);
        // Gives a dialog the chance to open before its absence is checked. The quantity is
        // compared too, since Delete must not erase the text of an empty line either.
        QCoreApplication::processEvents();
        QVERIFY(!screen.deleteDialog());
        QCOMPARE(screen.focusedCell(), Cell(0, Quantity));
        QCOMPARE(screen.input(0, Quantity)->text(), QStringLiteral("1"));
    }

    // Lines A and B hold the article, C is empty; A is deleted: copy, delete line, B, C.
    void upAndDownPassOverDeletedAndDeleteLines() {
        GridScreen& screen = *m_screen;
        screen.fillInvoice(2);
        // Calls the service directly, so no confirmation is involved. The four rows are then the
        // deleted original (0), its delete line (1), B (2) and C (3).
        TableService(screen.registry).insertDeleteLineAfterLine(screen.line(0));
        QCOMPARE(screen.table().lines().size(), 4u);
        QTRY_COMPARE(screen.focusedCell(), Cell(3, Code));
        screen.press(Qt::Key_Up);
        QTRY_COMPARE(screen.focusedCell(), Cell(2, Code));
        // Rows 1 and 0 are both frozen, so there is no line left above B to go to and the focus
        // must stay on row 2.
        screen.press(Qt::Key_Up);
        QCoreApplication::processEvents();
        QCOMPARE(screen.focusedCell(), Cell(2, Code));
        screen.press(Qt::Key_Down);
        QTRY_COMPARE(screen.focusedCell(), Cell(3, Code));
    }

    void aRefusedDeletionChangesNothing() {
        GridScreen& screen = *m_screen;
        screen.fillInvoice(1);
        screen.focusCell(0, Quantity);
        // An empty quantity is what makes the deletion fail here: the confirmation still opens,
        // but confirming it raises an exception.
        screen.clearFocusedCell();
        screen.press(Qt::Key_Delete);
        QTRY_VERIFY(screen.deleteDialog() && screen.deleteDialog()->isVisible());
        // Must come before the click that logs the warning. It is also a check, as Qt Test fails
        // the function if no such message appears.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Exception: ")));
        screen.deleteDialog()->deleteButton()->click();
        // The dialog closes although the deletion failed, and the line is left ordinary, with no
        // delete line after it.
        QTRY_VERIFY(!screen.deleteDialog());
        QCOMPARE(screen.table().lines().size(), 2u);
        QVERIFY(screen.line(0)->isOrdinary());
        QTRY_COMPARE(screen.focusedCell(), Cell(0, Quantity));
    }

    // A cell reached from the keyboard (a program move) selects its text, so typing replaces
    // it; the line's text follows what was typed.
    void aCellReachedByKeyboardSelectsItsText_data() {
        // The route is a number that picks the moves in the switch of the test function, where 3
        // falls under default.
        QTest::addColumn<int>("route");
        QTest::addColumn<Cell>("reached");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("the article chosen: the quantity") << 0 << Cell(0, Quantity) << "3" << "3";
        QTest::newRow("Enter on the quantity: the price") << 1 << Cell(0, Price) << "13" << "13";
        QTest::newRow("Down: the next line's code") << 2 << Cell(1, Code) << "B" << "B";
        QTest::newRow("Up: the previous line's code") << 3 << Cell(0, Code) << "C" << "C";
    }
    void aCellReachedByKeyboardSelectsItsText() {
        QFETCH(int, route);
        QFETCH(Cell, reached);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        GridScreen& screen = *m_screen;
        // Rows 0 and 1 both hold the article, so each cell reached already has text: "1", "12.50"
        // or "ART1". If it were not selected, the key typed would be added to it.
        screen.fillInvoice(2);
        switch (route) {
        case 0:
            screen.chooseArticle(0);
            break;
        case 1:
            screen.focusCell(0, Quantity);
            screen.press(Qt::Key_Return);
            break;
        case 2:
            screen.focusCell(0, Name);
            screen.press(Qt::Key_Down);
            break;
        default:
            screen.focusCell(1, Price);
            screen.press(Qt::Key_Up);
            break;
        }
        QTRY_COMPARE(screen.focusedCell(), reached);
        screen.type(typed);
        QCOMPARE(screen.input(reached.first, reached.second)->text(), expected);
        const ArticleLine& line = *screen.line(reached.first);
        // Picks the line's text that belongs to the column reached. Anything but the quantity or
        // the price is taken as the code, which fits the data above; a row reaching the name would
        // need a branch of its own.
        const QString lineText = reached.second == Quantity ? line.quantityBuffer.text()
                                 : reached.second == Price  ? line.unitPriceBuffer.text()
                                                            : line.articleCodeBuffer.text();
        QCOMPARE(lineText, expected);
    }

    // A click puts the caret where it lands and selects nothing.
    void aClickPlacesTheCaret() {
        GridScreen& screen = *m_screen;
        screen.fillInvoice(1);
        QLineEdit* quantity = screen.input(0, Quantity);
        // Four pixels from the right edge, so past the digit: the caret lands after "1" and typing
        // 2 gives 12. With the text selected the result would have been 2.
        QTest::mouseClick(quantity, Qt::LeftButton, {}, QPoint(quantity->width() - 4, quantity->height() / 2));
        QTRY_COMPARE(screen.focusedCell(), Cell(0, Quantity));
        QVERIFY(!quantity->hasSelectedText());
        screen.type(QStringLiteral("2"));
        QCOMPARE(screen.line(0)->quantityBuffer.text(), QStringLiteral("12"));
    }

    // The rows on screen are a fixed set handed from line to line as the grid scrolls: no row
    // is built for a line, and each row shows the line at its place.
    void scrollingReusesTheRowsAndShowsEachLineInPlace() {
        GridScreen& screen = *m_screen;
        screen.fillInvoice(200);
        // A code of its own for each line, so that a reused row still showing its former line is
        // noticed. The empty line at row 200 gets none.
        for (int i = 0; i < 200; ++i)
            screen.line(i)->articleCodeBuffer.setText(QStringLiteral("L%1").arg(i));
        screen.table().updatePrices(); // tells the grid
        QScrollBar* scrollBar = screen.grid().scrollArea()->verticalScrollBar();
        // Counts the row widgets that exist under the grid, in view or not, so rows built and
        // merely hidden would be found as well.
        const auto rowsBuilt = [&] { return int(screen.grid().findChildren<InvoiceGridRow*>().size()); };
        const auto scrollThrough = [&] {
            scrollBar->setValue(0);
            while (scrollBar->value() < scrollBar->maximum()) {
                // Moves a page at a time and reads the rows at once, with no events processed in
                // between: a row must have its new line, place and text as soon as the scroll bar
                // has moved.
                scrollBar->triggerAction(QAbstractSlider::SliderPageStepAdd);
                for (int row = 0; row < 200; ++row) {
                    InvoiceGridRow* shown = screen.grid().rowWidget(row);
                    if (!shown)
                        continue;
                    // A row's place is computed from its index alone, so row 10 is at 10 times the
                    // cell height even when the rows above it are not built.
                    QCOMPARE(shown->line(), screen.line(row));
                    QCOMPARE(shown->y(), row * InputTableLine::cellHeight);
                    QCOMPARE(screen.input(row, Code)->text(), QStringLiteral("L%1").arg(row));
                }
            }
            QVERIFY(screen.grid().rowWidget(199));
        };
        scrollThrough();
        // As many rows as the view shows, whatever the length of the invoice.
        const int rowWidgets = rowsBuilt();
        QVERIFY2(rowWidgets < 20, qPrintable(QString::number(rowWidgets)));
        // The second pass starts again from the top. The count must not grow, which shows that the
        // rows from the first pass are used again.
        scrollThrough();
        QCOMPARE(rowsBuilt(), rowWidgets);
    }

    // The focused row keeps its line while the grid scrolls it out of view, and still has it
    // when it comes back. The other lines out of view keep no focus handles (QObjects), and
    // the keys reach them again once they are back.
    void theFocusedLineStaysWhileScrolledAway() {
        GridScreen& screen = *m_screen;
        screen.fillInvoice(100);
        screen.focusCell(0, Quantity);
        screen.type(QStringLiteral("7"));
        // Both handles are QObjects, and a QPointer turns null when its object is destroyed. They
        // are taken while rows 0 and 1 are in view, to be compared after the scroll.
        const QPointer<FocusHandle> focusedLine = &screen.line(0)->quantityFocus();
        const QPointer<FocusHandle> idleLine = &screen.line(1)->quantityFocus();
        QScrollBar* scrollBar = screen.grid().scrollArea()->verticalScrollBar();
        scrollBar->setValue(scrollBar->maximum());
        QCoreApplication::processEvents();
        QVERIFY(screen.input(0, Quantity) && screen.input(0, Quantity)->hasFocus());
        QVERIFY(!focusedLine.isNull());
        QVERIFY(idleLine.isNull());
        // Typed while the row is out of view. The caret is still after the 7, so the text becomes
        // 78: the input has neither been rebuilt nor had its text selected again.
        screen.type(QStringLiteral("8"));
        scrollBar->setValue(0);
        QCOMPARE(screen.focusedCell(), Cell(0, Quantity));
        QCOMPARE(screen.line(0)->quantityBuffer.text(), QStringLiteral("78"));
        // Row 1 lost its handle during the scroll, so reaching it by key shows that it has been
        // given a new one.
        screen.press(Qt::Key_Down);
        QTRY_COMPARE(screen.focusedCell(), Cell(1, Code));
        screen.press(Qt::Key_Up);
        QTRY_COMPARE(screen.focusedCell(), Cell(0, Code));
    }

    void theHeaderStaysWhileALongInvoiceScrolls() {
        GridScreen& screen = *m_screen;
        screen.fillInvoice(300);
        QCOMPARE(screen.table().lines().size(), 301u);
        // Only the rows in view are built.
        QVERIFY2(screen.grid().builtRowCount() < 30, qPrintable(QString::number(screen.grid().builtRowCount())));

        const QStringList titles{"Réf. Art.", "Désignation", "C.V", "Qté", "Qté total", "PU", "PU Net", "Total HT", "T.V.A"};
        const QList<int> headerWidths{102, 307, 61, 102, 81, 102, 102, 102, 40};
        // findChildren lists the labels in the order they were added to the header, which is what
        // lets index i match the titles and widths from left to right.
        const auto headerCells = screen.grid().header()->findChildren<QLabel*>();
        QCOMPARE(headerCells.size(), 9);
        for (int i = 0; i < 9; ++i) {
            QCOMPARE(headerCells[i]->text(), titles[i]);
            QCOMPARE(headerCells[i]->width(), headerWidths[i]);
        }
        // Taken in window coordinates before any scrolling, to be compared once the last line is
        // in view.
        const QPoint headerPlace = screen.grid().header()->mapTo(&screen.window, QPoint());

        // Row 300 is far out of view and not built yet, so giving it the focus has to scroll the
        // grid and build the row first.
        screen.focus().lastLineRequestFocus();
        QTRY_COMPARE(screen.focusedCell(), Cell(300, Code));
        QVERIFY(screen.grid().scrollArea()->verticalScrollBar()->value() > 0);
        QCOMPARE(screen.grid().header()->mapTo(&screen.window, QPoint()), headerPlace);
        QVERIFY(screen.grid().builtRowCount() < 30);
        // The same widths as the header except for the last column, where the cell takes 30 and
        // the title 40. A change to the other eight has to be made in both lists.
        const QList<int> cellWidths{102, 307, 61, 102, 81, 102, 102, 102, 30};
        for (int i = 0; i < 9; ++i)
            QCOMPARE(screen.cell(300, i)->area().width(), cellWidths[i]);

        // Up the whole way, one line at a time, each row built as it comes into view.
        screen.focus().firstLine()->requestFocus();
        QTRY_COMPARE(screen.focusedCell(), Cell(0, Code));
        // The focus alone must bring the grid back to the very top, with the first line fully in
        // view.
        QCOMPARE(screen.grid().scrollArea()->verticalScrollBar()->value(), 0);
        screen.press(Qt::Key_Down);
        QTRY_COMPARE(screen.focusedCell(), Cell(1, Code));
    }

private:
    // Created in init() and released in cleanup(), so it is valid only while a test runs.
    std::unique_ptr<GridScreen> m_screen;
};

// As the test class with its Q_OBJECT is declared in this .cpp, the .moc include below must stay
// for its slots to be found.
KORVELL_TEST_MAIN(InvoiceGridTest)
#include "tst_invoice_grid.moc"
