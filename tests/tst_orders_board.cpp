/*
 * Drives the orders board with scripted server answers and checks what a user would see: which
 * cards appear and in what order, their text, the search field, keyboard and mouse focus, and
 * scrolling. Client JSON goes in as the answer to GET on boardPath, the board is shown in the main
 * window, and the checks read the grid, the search field and the requests recorded by
 * m_backOffice. Card ordering and title fitting are also checked alone, by calling the functions
 * directly. The answer has to be scripted before the board is shown, and effects that need the
 * event loop are awaited with the QTRY_ macros.
 */
#include "components/cards/card_painter.h"
#include "components/cards/card_text.h"
#include "components/dialogs/session_login_dialog.h"
#include "controllers/client_controller.h"
#include "controllers/command_controller.h"
#include "controllers/custom_tab_controller.h"
#include "models/board_card.h"
#include "support/orders_board_fixture.h"
#include "support/test_main.h"
#include "support/waiting_work_fixture.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <memory>

using namespace WaitingWorkFixture;

namespace {

// `count` clients with one order each, created on consecutive days from 2024-01-01 (so the
// board lists them from the last client to the first).
Json clientsWithOneOrder(int count) {
    // Client ids start at 100 and order ids at 1000, so a count of 3 gives clients 100, 101 and
    // 102 and the board shows 102 first. The days go through QDate so that larger counts cross the
    // end of January: with 40 clients the last order is dated 2024-02-09. The zero-padded format
    // keeps text order equal to date order.
    Json clients = Json::array();
    for (int i = 0; i < count; ++i) {
        const QString day = QDate(2024, 1, 1).addDays(i).toString(QStringLiteral("yyyy-MM-dd"));
        clients.push_back(client(100 + i, QStringLiteral("C%1").arg(100 + i), QStringLiteral("Client %1").arg(i),
                                 Json::array({order(1000 + i, day, std::nullopt, 100 + i)})));
    }
    return clients;
}

// What the board's cards stand for, in board order: "O<client id>" for an orders card,
// "P<id of the first pending invoice>" for a pending card.
QString cardsOf(const std::vector<BoardCard>& cards) {
    // A pending card must hold at least one invoice, since front() is read without a check. No
    // cards at all gives an empty string, which the rows below use as their expected value.
    QStringList shown;
    for (const BoardCard& card : cards)
        shown << (card.kind == BoardCard::Kind::Orders ? QStringLiteral("O%1").arg(card.client->id)
                                                       : QStringLiteral("P%1").arg(card.pendings.front().id));
    return shown.join(QLatin1Char(' '));
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name without the suffix. QVERIFY returns from the test on failure, so a board
// that doesn't show stops the test before the grid is read.
class OrdersBoardTest : public OrdersBoardTestBase {
    Q_OBJECT


private Q_SLOTS:

    void cardsComeFromClientsMostRecentFirst_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("cards");

        // One client can give two cards. The invoice of 2024-03-05 is later than the order of
        // 2024-03-02, so the pending card comes first.
        QTest::newRow("orders card then pending card of one client, by date")
            << body(Json::array({client(7, "C7", "Martin", Json::array({order(1, "2024-03-02")}),
                                        Json::array({pending(50, "2024-03-05")}))}))
            << "P50 O7";
        // Client 7 is built without lists and client 8 with two empty ones; both forms have to be
        // accepted and give nothing.
        QTest::newRow("a client with neither, or with empty lists, gives no card")
            << body(Json::array({client(7, "C7", "Martin"), client(8, "C8", "Durand", Json::array(), Json::array())}))
            << "";
        // Client 7 also has an order of 2024-12-31, but it is second in its list and doesn't
        // count. Its key stays 2024-03-02, which is below client 8's 2024-03-10. Taking the latest
        // date instead would give "O7 O8".
        QTest::newRow("the key is the first order or pending invoice, compared as text")
            << body(Json::array({client(7, "C7", "Martin", Json::array({order(1, "2024-03-02"), order(2, "2024-12-31")})),
                                 client(8, "C8", "Durand", Json::array({order(3, "2024-03-10")}))}))
            << "O8 O7";
        // An empty string compares below every date, so in descending order P50 falls behind even
        // the order of 2023, although its client comes first in the answer.
        QTest::newRow("pending invoices without a creation date go last")
            << body(Json::array({client(7, "C7", "Martin", nullptr, Json::array({pending(50, "")})),
                                 client(8, "C8", "Durand", Json::array({order(3, "2023-01-01")})),
                                 client(9, "C9", "Petit", nullptr, Json::array({pending(51, "2024-01-01")}))}))
            << "P51 O8 P50";
    }

    void cardsComeFromClientsMostRecentFirst() {
        QFETCH(QByteArray, answer);
        QFETCH(QString, cards);
        std::vector<Client> clients;
        // The clients go straight from JSON to adaptForGrid, so a failure here points to the
        // grouping or the sort and not to the grid.
        for (const Json& entry : Json::parse(answer.toStdString()))
            clients.push_back(Client::fromJson(entry));
        QCOMPARE(cardsOf(BoardCard::adaptForGrid(clients)), cards);
    }

    void aClientWithTwoOrdersAndOnePendingInvoiceGivesTwoCards() {
        QVERIFY(showBoardWith(Json::array({client(7, "C7", "Boulangerie Martin",
                                        Json::array({order(1, "2024-03-10"), order(2, "2024-03-02")}),
                                        Json::array({pending(50, "2024-03-01", "45.00")}))})));
        QCOMPARE(board().shownBody(), &grid());
        QCOMPARE(grid().cardCount(), 2);
        // The orders card shows the first order and counts the others: two orders give "+ 1
        // autres". It comes first because 2024-03-10 is later than the invoice's 2024-03-01.
        QCOMPARE(grid().cardText(0), QStringLiteral("Boulangerie Martin - C7\nDate : 2024-03-10\n"
                                                    "N° commande : CMD-1\n+ 1 autres"));
        // The date shown, 10/03/2024, is not the creation date of 2024-03-01 given above: the
        // creation date places the card, and another date of the invoice is printed on it.
        QCOMPARE(grid().cardText(1), QStringLiteral("Boulangerie Martin - C7\nDate : 10/03/2024\n"
                                                    "N° facture : F-50\nT.T.C : 45.00 €"));
        // The model the view paints from reads the same.
        QCOMPARE(grid().model()->index(0, 1).data().toString(), grid().cardText(1));
        // Two cards leave the rest of the row of four empty. Such a cell still has a model index,
        // but without flags it can't be selected or enabled.
        QCOMPARE(grid().model()->index(0, 2).flags(), Qt::NoItemFlags);
    }

    void aLongClientNameIsCutButItsCodeStaysWhole_data() {
        QTest::addColumn<QString>("roomFor"); // the title area is as wide as this text
        QTest::addColumn<QString>("shown");
        const QString title = QStringLiteral("Restaurant Le Bouchon Lyonnais - C0003");
        QTest::newRow("room for the whole title") << title << title;
        // The room is given as a sample text and not in pixels, so the row means the same with
        // whatever font the machine has.
        QTest::newRow("too narrow: the name is cut, the code stays") << QStringLiteral("Restaurant Le - C0003")
                                                                     << QStringLiteral("Restaurant… - C0003");
        // Once the code itself doesn't fit, keeping it whole is impossible and the title is
        // treated as one plain text.
        QTest::newRow("narrower than the code: the title is cut at its end") << QStringLiteral("Resta")
                                                                             << QStringLiteral("Rest…");
    }

    void aLongClientNameIsCutButItsCodeStaysWhole() {
        QFETCH(QString, roomFor);
        QFETCH(QString, shown);
        const CardText text{QStringLiteral("Restaurant Le Bouchon Lyonnais"), QStringLiteral("C0003"), {}};
        const QFontMetrics metrics(QApplication::font());
        // The same metrics measure the room and the fitted title, so the width check below
        // compares like with like.
        const int width = metrics.horizontalAdvance(roomFor);
        const QString fitted = CardPainter::fittedTitle(text, metrics, width);
        QVERIFY(metrics.horizontalAdvance(fitted) <= width);
        // Without an ellipsis in the expected text nothing may be cut, so the result can be
        // compared exactly whatever the font.
        if (!shown.contains(u'…')) {
            QCOMPARE(fitted, shown);
            return;
        }
        // Where the cut falls depends on the font: the kept start, the ellipsis, then the same end.
        QCOMPARE(fitted.count(u'…'), 1);
        // For "Restaurant… - C0003" the cut is at 10: the ten characters before it must start the
        // real title, and the tail "… - C0003" must match the expected tail. A cut at 0 would mean
        // nothing of the name was left, hence cut > 0.
        const qsizetype cut = fitted.indexOf(u'…');
        QVERIFY2(cut > 0 && text.title().startsWith(fitted.left(cut)), qPrintable(fitted));
        QCOMPARE(fitted.mid(cut), shown.mid(shown.indexOf(u'…')));
    }

    void severalPendingInvoicesAreCountedOnTheirCard() {
        QVERIFY(showBoardWith(Json::array({client(7, "C7", "Boulangerie Martin", nullptr,
                                        Json::array({pending(50, "2024-03-01"), pending(51, "2024-03-02"),
                                                     pending(52, "2024-03-03")}))})));
        // With more than one invoice the count replaces the invoice number and the amount, which
        // would describe only one of them.
        QCOMPARE(grid().cardText(0),
                 QStringLiteral("Boulangerie Martin - C7\nDate : 10/03/2024\n3 factures en attentes"));
    }

    void anAnswerWithoutCardsSaysThereIsNoOrder_data() {
        QTest::addColumn<QByteArray>("answer");
        // An empty answer and clients that give no card must end in the same message; the second
        // case can only be recognised after the cards are built.
        QTest::newRow("empty list") << body(Json::array());
        QTest::newRow("clients without orders or pending invoices") << body(Json::array({client(7, "C7", "Martin")}));
    }

    void anAnswerWithoutCardsSaysThereIsNoOrder() {
        QFETCH(QByteArray, answer);
        m_backOffice->answer("GET", boardPath, 200, answer);
        QVERIFY(showBoard());
        // The body of the board is swapped for a label here, so the cast also proves that the
        // empty grid is not what is shown.
        auto* text = qobject_cast<QLabel*>(board().shownBody());
        QVERIFY(text);
        QCOMPARE(text->text(), Orders::noOrderText);
    }

    void aFailedQueryShowsNothingButItsError() {
        m_backOffice->answer("GET", boardPath, 500, R"({"detail": "Base indisponible"})");
        QVERIFY(showBoard());
        // The body must be neither the grid nor a label: after a failed query the board can't
        // claim that there is no order.
        QVERIFY(board().shownBody() != &grid());
        QVERIFY(qobject_cast<QLabel*>(board().shownBody()) == nullptr);
        QTRY_COMPARE(shownText(), QStringLiteral("Exception: Base indisponible"));
    }

    void anExpiredSessionAsksToLogInAgain() {
        m_backOffice->answer("GET", boardPath, 401, R"({"message": "Token : Expired token"})");
        // A 401 answer opens the login dialog over the Home screen, which stays the root screen.
        // The text shown is the fixed "Reconnectez-vous", not the message sent by the server.
        registry().get<CustomTabController>().navigateToOrders();
        QTRY_VERIFY(m_main->window.sessionLogin());
        QCOMPARE(m_main->window.rootScreen(), MainApp::RootScreen::Home);
        QTRY_COMPARE(shownText(), QStringLiteral("Exception: Reconnectez-vous"));
    }

    void eachKeystrokeQueriesAndOnlyTheLatestAnswerIsDrawn() {
        // Since the client's name echoes the search text, the title of the card drawn tells which
        // query's answer reached the grid.
        m_backOffice->handle("GET", boardPath, [](const RecordedRequest& request) {
            // One client per query, named after the search text.
            const QString q = request.query.isEmpty() ? QStringLiteral("tous") : request.query.front().second;
            return ScriptedAnswer{200, body(Json::array({client(7, "C7", q, Json::array({order(1, "2024-03-10")}))}))};
        });
        QVERIFY(showBoard());
        // The first card takes the focus once the board is drawn. Waiting for that keeps it from
        // taking the keyboard back after the search field gets it.
        QTRY_COMPARE(grid().focusedCard(), 0);
        board().searchField()->setFocus();
        m_backOffice->clearRequests();
        // With the answers held, the three queries are all under way before one can be drawn, and
        // heldCount() tells when a query has arrived.
        m_backOffice->holdAnswers();
        // Typed as a cashier types: each letter once the previous query has gone out.
        for (const QString& letter : {QStringLiteral("d"), QStringLiteral("u"), QStringLiteral("p")}) {
            // The count is taken before the key is sent, so the wait below ends on the query of
            // this very letter.
            const int sent = m_backOffice->heldCount();
            KeyHelpers::typeText(board(), letter);
            QTRY_COMPARE(m_backOffice->heldCount(), sent + 1);
        }
        QList<QString> queries;
        for (const RecordedRequest& request : m_backOffice->requestsTo("GET", boardPath))
            queries << (request.query.isEmpty() ? QString() : request.query.front().second);
        // Three letters must give three queries with the growing text, so keystrokes are not
        // grouped into one query.
        QCOMPARE(queries, (QList<QString>{"d", "du", "dup"}));

        // The two earlier queries were abandoned when the next one started: their answers,
        // whenever they would come, cannot replace the latest one.
        m_backOffice->releaseHeld();
        QTRY_COMPARE(board().shownBody(), &grid());
        QCOMPARE(grid().cardText(0).section(QLatin1Char('\n'), 0, 0), QStringLiteral("dup - C7"));
        // The search field kept the keyboard all along.
        QVERIFY(board().searchField()->hasFocus());
        QCOMPARE(board().searchField()->text(), QStringLiteral("dup"));

        // Emptying the field is a search too: one request goes out, without a query parameter
        // rather than with an empty one, and the handler answers it with "tous".
        m_backOffice->clearRequests();
        board().searchField()->selectAll();
        press(Qt::Key_Backspace);
        QTRY_COMPARE(m_backOffice->requestsTo("GET", boardPath).size(), 1);
        QVERIFY(m_backOffice->requestsTo("GET", boardPath).front().query.isEmpty());
        QTRY_COMPARE(grid().cardText(0).section(QLatin1Char('\n'), 0, 0), QStringLiteral("tous - C7"));
    }

    void theSearchTermIsKeptWhenTheBoardIsShownAgain() {
        QVERIFY(showBoardWith(Json::array({client(7, "C7", "Martin", Json::array({order(1, "2024-03-10")}))})));
        board().searchField()->setFocus();
        KeyHelpers::typeText(board(), QStringLiteral("ma"));
        // Leaving the board too early would let a late query be counted below. The wait therefore
        // asks for both the query "ma" and the cards drawn from its answer. value(0) gives an
        // empty pair for the first query, which has no parameter, where front() would not be
        // allowed.
        QTRY_VERIFY(!m_backOffice->requestsTo("GET", boardPath).isEmpty()
                    && m_backOffice->requestsTo("GET", boardPath).last().query.value(0).second == QStringLiteral("ma")
                    && registry().get<CommandController>().board() == CommandController::Board::Cards);
        registry().get<CustomTabController>().navigateToInvoice();
        // Forgetting the earlier requests makes the count of 1 below stand for the query sent by
        // showing the board again.
        m_backOffice->clearRequests();
        QVERIFY(showBoard());
        QTRY_COMPARE(m_backOffice->requestsTo("GET", boardPath).size(), 1);
        QCOMPARE(m_backOffice->requestsTo("GET", boardPath).front().query.front().second, QStringLiteral("ma"));
        QCOMPARE(board().searchField()->text(), QStringLiteral("ma"));
    }

    void downOrEnterInTheSearchFieldFocusesTheFirstCard_data() {
        QTest::addColumn<Qt::Key>("key");
        QTest::newRow("Down") << Qt::Key_Down;
        QTest::newRow("Enter") << Qt::Key_Return;
    }

    void downOrEnterInTheSearchFieldFocusesTheFirstCard() {
        QFETCH(Qt::Key, key);
        QVERIFY(showBoardWith(clientsWithOneOrder(3)));
        board().searchField()->setFocus();
        // -1 means that no card has the focus. Without this step the check after the key could
        // pass on the focus the first card had from the start.
        QTRY_COMPARE(grid().focusedCard(), -1);
        press(key);
        QTRY_COMPARE(grid().focusedCard(), 0);
        QVERIFY(grid().cardFocus(0).hasFocus());
    }

    // Ten cards: rows 0-3, 4-7 and 8-9. The first card has the focus when the board is shown.
    void arrowKeysMoveTheFocusWithoutWrapping_data() {
        QTest::addColumn<QList<Qt::Key>>("keys");
        QTest::addColumn<int>("focused");
        using K = QList<Qt::Key>;
        QTest::newRow("Right") << K{Qt::Key_Right} << 1;
        // The first three moves reach card 3, the end of row 0, and the fourth goes on to card 4.
        QTest::newRow("Right from the end of a row goes to the next row")
            << K{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right} << 4;
        QTest::newRow("Left on the first card") << K{Qt::Key_Left} << 0;
        // Right goes to 1, then each Down adds a row of four: 5, then 9.
        QTest::newRow("Down, Down") << K{Qt::Key_Right, Qt::Key_Down, Qt::Key_Down} << 9;
        // The focus goes 1, 2, 6. Card 10 would be next but doesn't exist, so it stays on 6 rather
        // than jumping to the last card.
        QTest::newRow("Down on the last full row with no card below")
            << K{Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Down} << 6;
        QTest::newRow("Down then Up") << K{Qt::Key_Down, Qt::Key_Up} << 0;
        // The two Downs lead to 8 and the first Right to 9, where the other two have no effect.
        QTest::newRow("Right on the last card") << K{Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Right,
                                                     Qt::Key_Right} << 9;
        QTest::newRow("other keys do nothing") << K{Qt::Key_A, Qt::Key_Tab, Qt::Key_Space, Qt::Key_PageDown} << 0;
    }

    void arrowKeysMoveTheFocusWithoutWrapping() {
        QFETCH(QList<Qt::Key>, keys);
        QFETCH(int, focused);
        QVERIFY(showBoardWith(clientsWithOneOrder(10)));
        for (Qt::Key key : keys)
            press(key);
        // Compared without waiting: the focus has to move while the key is handled, or fast typing
        // would act on the wrong card.
        QCOMPARE(grid().focusedCard(), focused);
        QVERIFY(grid().cardFocus(focused).hasFocus());
        QVERIFY(grid().hasFocus());
        // Catches the letter A, which must not slip into the search field while a card has the
        // focus.
        QVERIFY(board().searchField()->text().isEmpty());
    }

    // Escape on any card, or Up on the first row, gives the keyboard back to the search field,
    // which then takes what is typed.
    void theKeyboardGoesBackToTheSearchField_data() {
        QTest::addColumn<QList<Qt::Key>>("keys");
        using K = QList<Qt::Key>;
        // Leaves from card 1, so going back isn't tied to the first card.
        QTest::newRow("Up on the first row") << K{Qt::Key_Right, Qt::Key_Up};
        // Leaves from card 4, where Up would only go to the row above.
        QTest::newRow("Escape on the second row") << K{Qt::Key_Down, Qt::Key_Escape};
    }
    void theKeyboardGoesBackToTheSearchField() {
        QFETCH(QList<Qt::Key>, keys);
        QVERIFY(showBoardWith(clientsWithOneOrder(10)));
        for (Qt::Key key : keys)
            press(key);
        QTRY_VERIFY(board().searchField()->hasFocus());
        QTest::keyClicks(board().searchField(), QStringLiteral("ma"));
        QCOMPARE(board().searchField()->text(), QStringLiteral("ma"));
    }

    void functionKeysDoNothingWhileACardHasTheFocus() {
        QVERIFY(showBoardWith(clientsWithOneOrder(2)));
        auto& clients = registry().get<ClientController>();
        // With a client chosen, both keys would have a visible effect if they got through: F1
        // would drop the client and F4 would send a request or open a dialog.
        clients.selectClient(Client::fromJson(client(7, "C7", "Martin")));
        m_backOffice->clearRequests();
        press(Qt::Key_F1); // a new invoice would forget the client
        press(Qt::Key_F4); // the waiting orders would be asked for
        QVERIFY(clients.client().has_value());
        QCOMPARE(m_main->window.findChildren<QDialog*>().size(), 0);
        QCOMPARE(MainWindowFixture::requestsOfActions(*m_backOffice).size(), 0);
        QCOMPARE(grid().focusedCard(), 0);
    }

    void movingToAnotherRowScrollsItToTheTop() {
        m_main->window.resize(800, 500);
        QVERIFY(showBoardWith(clientsWithOneOrder(40)));
        QScrollBar* bar = grid().verticalScrollBar();
        // Forty cards make ten rows, which must not fit in the small window; without a scroll
        // range the checks below would prove nothing.
        QVERIFY(bar->maximum() > 0);

        press(Qt::Key_Down);
        press(Qt::Key_Down);
        // rowViewportPosition() is relative to what is visible now, so adding the bar's value
        // gives the row's place in the whole content, the same at each moment of a scroll. The
        // target is known at once, while the bar may take time to reach it.
        const int rowTop = grid().rowViewportPosition(2) + bar->value();
        QCOMPARE(grid().scrollTarget(), rowTop);
        QTRY_COMPARE(bar->value(), rowTop);

        press(Qt::Key_Right); // the same row: no scroll
        QCOMPARE(grid().scrollTarget(), rowTop);

        // The focus is on card 9, and seven more Downs add 28, giving card 37 in the last row.
        // That row can't reach the top of the view, so the bar stops at its maximum.
        for (int row = 2; row < 9; ++row)
            press(Qt::Key_Down);
        QCOMPARE(grid().focusedCard(), 37);
        QTRY_COMPARE(bar->value(), bar->maximum());
    }

    void clickingACardFocusesIt() {
        QVERIFY(showBoardWith(clientsWithOneOrder(6)));
        // Row 1, column 1 is card 1 x 4 + 1 = 5, the last of the six. Column 3 of that row would
        // be card 7, so its cell is empty.
        const QRect cell = grid().visualRect(grid().model()->index(1, 1));
        QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, cell.center());
        QTRY_COMPARE(grid().focusedCard(), 5);
        // A click on an empty cell after the last card changes nothing.
        QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, grid().visualRect(grid().model()->index(1, 3)).center());
        QCOMPARE(grid().focusedCard(), 5);
    }
};

KORVELL_TEST_MAIN(OrdersBoardTest)
#include "tst_orders_board.moc"
