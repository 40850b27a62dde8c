// The focus order of the invoice screen (FocusController) and the pickers' list handler
// (FocusService), with real inputs bound to the handles and real key presses.

#include "controllers/focus_controller.h"
#include "controllers/table_controller.h"
#include "core/controller_registry.h"
#include "models/article_line.h"
#include "gui/screen_services/focus_service.h"
#include "support/key_helpers.h"
#include "support/test_main.h"
#include "ui_kit/bindings.h"

#include <QDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <vector>

namespace {

// A window with the two client fields and, per line, one input for each of its handles: what
// the invoice screen binds, without the rest of the screen.
struct FocusScreen {
    // Declared first because the next member is a reference taken from it. Members are destroyed
    // in reverse order, so the controllers go last, after the window, its inputs and the lines.
    ControllerRegistry registry;
    FocusController& focus = registry.get<FocusController>();
    // The lines outlive the inputs bound to their handles, as in the grid.
    std::vector<ArticleLinePtr> lines;
    // Owns the client fields and the line inputs as child widgets, so the raw pointers below need
    // no delete. It must stay declared before clientCode and clientName, whose initialisers pass
    // it as parent.
    QWidget window;
    QLineEdit* clientCode = new QLineEdit(&window);
    QLineEdit* clientName = new QLineEdit(&window);
    // Finds the input by the address of its handle. A delete line adds no entry, which is why
    // focusedCell() cannot report one.
    std::map<const FocusHandle*, QLineEdit*> inputs;

    FocusScreen() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(clientCode);
        layout->addWidget(clientName);
        bindFocus(focus.clientCodeFocus(), *clientCode);
        bindFocus(focus.clientNameFocus(), *clientName);
        window.show();
    }

    // An ordinary line, or a delete line (whose handle no input carries, as in the grid).
    ArticleLine& addLine(bool deleteLine = false) {
        // The id counts from 1 and the second argument from 0: the third line added gets (3, 2).
        // Tests index lines from 0, so line id 1 is lines[0].
        auto line = std::make_shared<ArticleLine>(int(lines.size()) + 1, int(lines.size()));
        line->isDeleteLine = deleteLine;
        if (!deleteLine) {
            for (FocusHandle* handle : line->nodes()) {
                auto* input = new QLineEdit(&window);
                window.layout()->addWidget(input);
                // The window is already on screen when lines are added, so the input is shown at
                // once: a hidden widget cannot hold the keyboard focus.
                input->show();
                bindFocus(*handle, *input);
                inputs[handle] = input;
            }
        }
        focus.setLineFocus(line);
        // In the table, whose lines tell which of them is asked to take the focus.
        registry.get<TableController>().addRow(line, false);
        lines.push_back(line);
        return *line;
    }

    // The line and cell (0 to 3) whose input has the focus, or {-1, -1}.
    std::pair<int, int> focusedCell() const {
        // Asks the widgets rather than the controller, so the tests compare the controller's
        // decision with what Qt really did. The result is also {-1, -1} while a client field has
        // the focus.
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const auto handles = lines[i]->nodes();
            for (std::size_t j = 0; j < handles.size(); ++j) {
                const auto input = inputs.find(handles[j]);
                if (input != inputs.end() && input->second->hasFocus())
                    return {int(i), int(j)};
            }
        }
        return {-1, -1};
    }

    // Takes the focus through the handle and polls until the input has it. Both indexes must exist
    // and the line must be an ordinary one: a delete line has no input, so the wait would run out
    // and fail the test.
    void focusCell(int line, int cell) {
        lines[line]->nodes()[cell]->requestFocus();
        QTRY_COMPARE(focusedCell(), std::make_pair(line, cell));
    }
};

using Cell = std::pair<int, int>;

} // namespace

// Qt Test runs init() and cleanup() around each test function and data row, so a test starts with
// a new screen: no lines and no client chosen. Tests that step through the grid must call
// setClientChosen(true) themselves.
class FocusControllerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        m_screen = std::make_unique<FocusScreen>();
        // A widget reports hasFocus() only while its window is the active one, so without this
        // wait the focus checks could fail for reasons unrelated to the controller.
        QVERIFY(QTest::qWaitForWindowActive(&m_screen->window));
    }
    void cleanup() { m_screen.reset(); }

    void nextFocusWithoutAClientGoesToTheClientCode() {
        FocusScreen& screen = *m_screen;
        screen.addLine();
        // With a client chosen the step from here would go to cell 3. No client is chosen, so the
        // same call must leave the grid for the client code.
        screen.focusCell(0, 2);
        screen.focus.nextFocus();
        QTRY_VERIFY(screen.clientCode->hasFocus());
    }

    void nextFocusWalksTheCellsAndLines_data() {
        QTest::addColumn<Cell>("from");
        QTest::addColumn<Cell>("expected");
        QTest::newRow("code to name") << Cell{0, 0} << Cell{0, 1};
        QTest::newRow("quantity to price") << Cell{0, 2} << Cell{0, 3};
        QTest::newRow("price to the next line") << Cell{0, 3} << Cell{1, 0};
        // The table has two lines, so {1, 3} is the very last cell. An expected cell equal to the
        // starting one means that the step has no target and the focus stays.
        QTest::newRow("price of the last line: nothing") << Cell{1, 3} << Cell{1, 3};
    }
    void nextFocusWalksTheCellsAndLines() {
        QFETCH(Cell, from);
        QFETCH(Cell, expected);
        FocusScreen& screen = *m_screen;
        screen.addLine();
        screen.addLine();
        screen.focus.setClientChosen(true);
        screen.focusCell(from.first, from.second);
        screen.focus.nextFocus();
        QTRY_COMPARE(screen.focusedCell(), expected);
    }

    // The focus may have moved without being asked to (a click): the step starts where it is,
    // not in the line last asked to take it.
    void nextFocusStepsFromWhereTheFocusIs() {
        FocusScreen& screen = *m_screen;
        for (int i = 0; i < 3; ++i)
            screen.addLine();
        screen.focus.setClientChosen(true);
        screen.focusCell(0, 1);
        screen.inputs[screen.lines[2]->nodes()[2]]->setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE(screen.focusedCell(), Cell(2, 2));
        screen.focus.nextFocus();
        QTRY_COMPARE(screen.focusedCell(), Cell(2, 3));
    }

    void nextFocusOutsideTheGridDoesNothing() {
        FocusScreen& screen = *m_screen;
        screen.addLine();
        screen.focus.setClientChosen(true);
        screen.clientName->setFocus();
        QTRY_VERIFY(screen.clientName->hasFocus());
        screen.focus.nextFocus();
        // No change is expected, so there is nothing to poll for. Running the pending events first
        // gives an unwanted move the chance to show before the check.
        QCoreApplication::processEvents();
        QVERIFY(screen.clientName->hasFocus());
    }

    void upAndDownMoveBetweenLinesAndStopAtTheEnds_data() {
        QTest::addColumn<bool>("down");
        QTest::addColumn<Cell>("from");
        QTest::addColumn<Cell>("expected");
        QTest::newRow("down") << true << Cell{0, 2} << Cell{1, 0};
        QTest::newRow("down on the last line") << true << Cell{2, 2} << Cell{2, 2};
        // Moving between lines does not keep the column: up from {2, 3} lands in {1, 0}, the first
        // cell. At either end the focus keeps its cell as well as its line.
        QTest::newRow("up") << false << Cell{2, 3} << Cell{1, 0};
        QTest::newRow("up on the first line") << false << Cell{0, 1} << Cell{0, 1};
    }
    void upAndDownMoveBetweenLinesAndStopAtTheEnds() {
        QFETCH(bool, down);
        QFETCH(Cell, from);
        QFETCH(Cell, expected);
        FocusScreen& screen = *m_screen;
        for (int i = 0; i < 3; ++i)
            screen.addLine();
        screen.focusCell(from.first, from.second);
        // The caller names the line to move from. Here it is the line that holds the focus;
        // aLineOutsideTheOrderStartsFromLineOne covers one the order does not know.
        const ArticleLine& line = *screen.lines[from.first];
        down ? screen.focus.nextLine(line) : screen.focus.previousLine(line);
        QTRY_COMPARE(screen.focusedCell(), expected);
    }

    // Lines 1 and 3 editable, line 2 a delete line between them, line 4 a delete line at the end.
    void theFocusPassesOverDeleteLines() {
        FocusScreen& screen = *m_screen;
        screen.addLine();
        screen.addLine(true);
        screen.addLine();
        screen.addLine(true);
        screen.focus.setClientChosen(true);

        screen.focusCell(0, 1);
        // From index 0 the neighbour is the delete line at index 1, so the move goes on to index 2
        // and enters its first cell.
        screen.focus.nextLine(*screen.lines[0]);
        QTRY_COMPARE(screen.focusedCell(), Cell(2, 0));
        // Nothing editable after line 3: the focus stays.
        screen.focus.nextLine(*screen.lines[2]);
        screen.focusCell(2, 3);
        screen.focus.nextFocus();
        QCoreApplication::processEvents();
        QCOMPARE(screen.focusedCell(), Cell(2, 3));

        screen.focus.previousLine(*screen.lines[2]);
        QTRY_COMPARE(screen.focusedCell(), Cell(0, 0));
        screen.focusCell(0, 3);
        screen.focus.nextFocus();
        QTRY_COMPARE(screen.focusedCell(), Cell(2, 0));

        // The focus was already in (2, 0), the cell expected next. Moving it away first makes the
        // check prove that lastLineRequestFocus() did something; it must choose index 2, as the
        // last line, index 3, is a delete line.
        screen.focusCell(0, 2);
        screen.focus.lastLineRequestFocus();
        QTRY_COMPARE(screen.focusedCell(), Cell(2, 0));
        // firstLine() returns a handle, the first one of the first editable line, not the line
        // itself.
        QCOMPARE(screen.focus.firstLine(), screen.lines[0]->nodes().front());
    }

    void aDeleteLineFirstLeavesNoLineAbove() {
        FocusScreen& screen = *m_screen;
        screen.addLine(true);
        screen.addLine();
        screen.focusCell(1, 2);
        // The one line above is a delete line, so there is no target. The focus keeps cell 2 and
        // does not fall back to the first cell of its own line.
        screen.focus.previousLine(*screen.lines[1]);
        QCoreApplication::processEvents();
        QCOMPARE(screen.focusedCell(), Cell(1, 2));
        QCOMPARE(screen.focus.firstLine(), screen.lines[1]->nodes().front());
    }

    void aLineOutsideTheOrderStartsFromLineOne() {
        FocusScreen& screen = *m_screen;
        screen.addLine();
        screen.addLine();
        screen.addLine();
        // Its id, 42, is not among the ids 1 to 3 in the order, and it is never passed to
        // addLine().
        const ArticleLine stranger(42, 7);
        screen.focusCell(2, 1);
        // The target is line 1; down goes there, and up from line 1's place goes to line 1 too.
        screen.focus.nextLine(stranger);
        QTRY_COMPARE(screen.focusedCell(), Cell(0, 0));
        // Back to line index 2, so that the second move is visible too. Starting there also tells
        // line one apart from the neighbour above, index 1.
        screen.focusCell(2, 1);
        screen.focus.previousLine(stranger);
        QTRY_COMPARE(screen.focusedCell(), Cell(0, 0));
    }

    void anExistingLineIdKeepsItsPlace() {
        FocusScreen& screen = *m_screen;
        ArticleLine& first = screen.addLine();
        screen.addLine();
        // Has the id of the first line, 1, but handles of its own. Registering it must swap the
        // handles stored under key 1 and leave the keys at {1, 2}, with no third entry and no
        // change of order.
        const auto replacement = std::make_shared<ArticleLine>(first.lineId, 0);
        screen.focus.setLineFocus(replacement);
        QCOMPARE(screen.focus.lineFocusKeys(), (std::vector<int>{1, 2}));
        QCOMPARE(screen.focus.lineFocus(1), replacement->nodes());
    }

    void emptyingTheTableEmptiesTheOrder() {
        FocusScreen& screen = *m_screen;
        screen.addLine();
        // The order is emptied through the table, not by a call to the focus controller. The
        // screen's own vector still holds the line, so its handles stay alive while its input
        // exists.
        screen.registry.get<TableController>().resetTable();
        QVERIFY(screen.focus.lineFocusKeys().empty());
        QCOMPARE(screen.focus.firstLine(), nullptr);
    }

    void theClientFieldsHandTheFocusOver_data() {
        QTest::addColumn<ClientField>("origin");
        QTest::addColumn<QString>("expected");
        QTest::newRow("code input") << ClientField::Code << "code";
        QTest::newRow("name input") << ClientField::Name << "name";
    }
    void theClientFieldsHandTheFocusOver() {
        QFETCH(ClientField, origin);
        QFETCH(QString, expected);
        FocusScreen& screen = *m_screen;
        screen.addLine();
        // Starts in the grid, where neither client field has the focus. Checking both fields
        // afterwards shows that the named one got it and the other did not.
        screen.focusCell(0, 0);
        screen.focus.resetClientInputFocus(origin);
        QTRY_COMPARE(screen.clientCode->hasFocus(), expected == "code");
        QTRY_COMPARE(screen.clientName->hasFocus(), expected == "name");
    }

    void resetStartsANewInvoiceInTheClientCode() {
        FocusScreen& screen = *m_screen;
        screen.addLine();
        screen.focus.setClientChosen(true);
        // Leaves the client code first, so that finding the focus there after reset() proves a
        // move. The line and the chosen client are set up for the same reason: both must be gone
        // afterwards.
        screen.focus.goToClientName();
        QTRY_VERIFY(screen.clientName->hasFocus());
        screen.focus.reset();
        QTRY_VERIFY(screen.clientCode->hasFocus());
        QVERIFY(screen.focus.lineFocusKeys().empty());
        QVERIFY(!screen.focus.clientChosen());
    }

private:
    std::unique_ptr<FocusScreen> m_screen;
};

// A picker: a dialog of five entries, each an input bound to its own handle, all sharing the
// list handler.
class FocusServiceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        m_dialog = std::make_unique<QDialog>();
        auto* layout = new QVBoxLayout(m_dialog.get());
        m_handles.clear();
        m_inputs.clear();
        // The test object lives through all its tests, so the counters and vectors are cleared
        // here; otherwise a test would see the key presses of the one before.
        m_entered = m_redrawn = 0;
        for (int i = 0; i < 5; ++i) {
            m_handles.push_back(std::make_unique<FocusHandle>());
            m_inputs.push_back(new QLineEdit(m_dialog.get()));
            layout->addWidget(m_inputs.back());
            bindFocus(*m_handles.back(), *m_inputs.back());
        }
        std::vector<FocusHandle*> handles;
        for (const auto& handle : m_handles)
            handles.push_back(handle.get());
        // One handler serves all five entries, so it has to find the focused entry in the list by
        // itself. The list holds plain pointers, and m_handles keeps what they point to alive.
        const auto handler = FocusService::generateFocusOnKeyEventForList(
            m_dialog.get(), handles, [this] { ++m_entered; }, [this] { ++m_redrawn; });
        for (const auto& handle : m_handles)
            handle->setKeyHandler(handler);
        // open() returns at once, unlike exec(), so the test goes on and can send keys to the
        // visible dialog.
        m_dialog->open();
        QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
    }
    void cleanup() {
        // The dialog goes first and takes its inputs with it, so no input is left bound to a
        // destroyed handle.
        m_dialog.reset();
        m_handles.clear();
    }

    void arrowsMoveWithoutWrapping_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<int>("expected");
        QTest::newRow("down") << 1 << Qt::Key_Down << 2;
        QTest::newRow("up") << 3 << Qt::Key_Up << 2;
        QTest::newRow("up on the first entry") << 0 << Qt::Key_Up << 0;
        QTest::newRow("down on the last entry") << 4 << Qt::Key_Down << 4;
    }
    void arrowsMoveWithoutWrapping() {
        QFETCH(int, from);
        QFETCH(Qt::Key, key);
        QFETCH(int, expected);
        m_handles[from]->requestFocus();
        QTRY_VERIFY(m_inputs[from]->hasFocus());
        KeyHelpers::press(*m_inputs[from], key);
        QTRY_VERIFY(m_inputs[expected]->hasFocus());
        // The redraw callback runs once per arrow key, even at the ends of the list: up on entry 0
        // leaves the focus at 0 and still counts one.
        QCOMPARE(m_redrawn, 1);
    }

    void enterRunsTheActionAndFunctionKeysAreSwallowed() {
        m_handles[2]->requestFocus();
        QTRY_VERIFY(m_inputs[2]->hasFocus());
        KeyHelpers::press(*m_inputs[2], Qt::Key_Return);
        QCOMPARE(m_entered, 1);

        QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
        // The event goes straight to the handle, because its answer is what matters: Handled stops
        // F5 there, while Ignored for the letter leaves it to the input. That is why the typed
        // "ab" ends up in the text.
        QCOMPARE(m_handles[2]->handleKey(f5), KeyResult::Handled);
        QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCOMPARE(m_handles[2]->handleKey(letter), KeyResult::Ignored);
        KeyHelpers::typeText(*m_inputs[2], QStringLiteral("ab"));
        QCOMPARE(m_inputs[2]->text(), QStringLiteral("ab"));
    }

    void escapeClosesTheDialogWithFalse() {
        // The spy must be listening before Escape is pressed, since it records only signals sent
        // after it was made. One signal with Rejected means that the dialog closed once, without
        // accepting.
        QSignalSpy finished(m_dialog.get(), &QDialog::finished);
        m_handles[0]->requestFocus();
        QTRY_VERIFY(m_inputs[0]->hasFocus());
        KeyHelpers::press(*m_inputs[0], Qt::Key_Escape);
        QTRY_VERIFY(!m_dialog->isVisible());
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toInt(), int(QDialog::Rejected));
    }

    void moveFocusNeedsAFocusedHandle() {
        std::vector<FocusHandle*> handles;
        for (const auto& handle : m_handles)
            handles.push_back(handle.get());
        // Showing the dialog may already have put the focus in the first entry. Without a focused
        // entry there is no position to count from, so moveFocus() returns null.
        m_inputs[0]->clearFocus();
        QCOMPARE(FocusService::moveFocus(1, handles), nullptr);
        m_handles[1]->requestFocus();
        QTRY_VERIFY(m_inputs[1]->hasFocus());
        QCOMPARE(FocusService::moveFocus(2, handles), handles[3]);
        QTRY_VERIFY(m_inputs[3]->hasFocus());
        // The first argument is an offset from the focused entry. Above, 1 + 2 gives entry 3; here
        // 3 - 4 gives -1, outside the list, so the result is null and entry 3 keeps the focus.
        QCOMPARE(FocusService::moveFocus(-4, handles), nullptr);
        QVERIFY(m_inputs[3]->hasFocus());
    }

private:
    std::unique_ptr<QDialog> m_dialog;
    std::vector<std::unique_ptr<FocusHandle>> m_handles;
    // Owned by the dialog. The pointers are stale once cleanup() has destroyed it, until init()
    // fills the vector again.
    std::vector<QLineEdit*> m_inputs;
    int m_entered = 0;
    int m_redrawn = 0;
};

KORVELL_TEST_MAIN(FocusControllerTest, FocusServiceTest)

#include "tst_focus_controller.moc"
