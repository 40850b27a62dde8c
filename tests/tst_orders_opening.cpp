/*
 * Checks how waiting orders and pending invoices get loaded into the invoice entry, from a card of
 * the board or from the F4 picker. Each test scripts the server's answers, acts with keys or
 * clicks, then reads the controllers, the dialogs shown and the requests recorded. The tests
 * follow one path: a card or picker gives a record, a question comes first if an invoice is
 * already entered, and the record then replaces that invoice and the invoice tab is shown.
 * Refusals and failures must leave the entry as it was, switch the loading flag off and let the
 * card be opened again. Answers for an opening have to be scripted before the key that starts it.
 */
#include "components/dialogs/invoices_pending_dialog.h"
#include "components/dialogs/orders_dialog.h"
#include "components/dialogs/override_dialog.h"
#include "controllers/app_controller.h"
#include "controllers/board_card_opening.h"
#include "controllers/client_controller.h"
#include "controllers/custom_tab_controller.h"
#include "controllers/focus_controller.h"
#include "controllers/invoice_comment_controller.h"
#include "controllers/table_controller.h"
#include "gui/screen_services/client_check.h"
#include "gui/screen_services/snack_bar_service.h"
#include "gui/screen_services/table_service.h"
#include "support/orders_board_fixture.h"
#include "support/test_main.h"
#include "support/waiting_work_fixture.h"

#include <QApplication>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace WaitingWorkFixture;

namespace {

// Without tax the lines come to 2 x 10.00 + 25.00 = 45.00, which at 20 % gives the 54.00 used as
// the total of the invoices built from them. Articles 11 and 12 show up as codes A11 and A12.
const Json twoLines = Json::array({pendingLine(1, 11, "2", "10.00"), pendingLine(2, 12, "1", "25.00")});

// The dialog of this kind shown over the main window, if any.
template <typename Dialog> Dialog* shownDialog(const QWidget& window) {
    // findChildren() also returns dialogs that are hidden or closed but not yet deleted, so
    // visibility decides. Null when none is shown lets the tests wait with QTRY_ for a dialog to
    // come or to go.
    for (Dialog* dialog : window.findChildren<Dialog*>()) {
        if (dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// The ways of loading a record into the invoice entry.
enum class Opening {
    SinglePendingCard,       // the pending invoice as the board received it
    SingleOrderCard,         // the order turned into a pending invoice
    OrderWithPendingInvoice, // the order's pending invoice fetched
    PendingPicker,           // a card of two pending invoices, the most recent chosen
    F4Picker,                // F4 in the invoice entry, the most recent order chosen
};

} // namespace

// Needed to use the enum as a test data column. The macro has to stand at global scope, so it
// comes after the unnamed namespace is closed, and before the first use of the type as a column.
Q_DECLARE_METATYPE(Opening)

class OrdersOpeningTest : public OrdersBoardTestBase {
    Q_OBJECT

    const std::vector<ArticleLinePtr>& lines() { return registry().get<TableController>().lines(); }
    // Empty when no tab is current, which is why the tests compare it with an optional and not
    // with a plain int.
    std::optional<int> tab() { return registry().get<CustomTabController>().currentTab(); }
    bool loading() { return registry().get<AppController>().loading(); }
    template <typename Dialog> Dialog* dialog() const { return shownDialog<Dialog>(m_main->window); }

    // The invoice of client 3 with one article line and the empty line after it.
    void enterAnInvoice() {
        // Client 3 differs from client 7 of the cards, so the tests can tell by the client id
        // whether the entry was replaced.
        registry().get<ClientController>().selectClient(Client::fromJson(client(3, "C3", "Epicerie Dupont")));
        // The grid gives a chosen client its first line.
        QCOMPARE(lines().size(), std::size_t(1));
        const ArticleLinePtr line = lines().front();
        // The code F5 marks the old invoice: the tests look for it on the first line to prove that
        // nothing was overwritten.
        registry().get<TableController>().updateLine(
            *line, Article{QStringLiteral("5"), QStringLiteral("Farine"), QStringLiteral("8.00"), QStringLiteral("F5"), 1,
                           Vat{QStringLiteral("20.00"), QStringLiteral("4")}});
        // The entry now has two lines, the article and an empty one, which is the size the
        // cancelling tests expect to find again.
        TableService(registry()).addNewLine();
    }
    // Client 7 as the server sends it on its own.
    void answerClient() { m_backOffice->answer("GET", clientPath(7), 200, body(client(7, "C7", "Boulangerie Martin"))); }
    // Opening an orders card asks for the client's orders again, so this answer, and not the list
    // the board was drawn from, decides what is opened.
    void answerOrders(const Json& orders) { m_backOffice->answer("GET", ordersOfClientPath(7), 200, body(orders)); }

    // The pending invoice 60 with two lines and a comment was loaded into the invoice entry.
    void verifyPendingInvoiceLoaded() {
        // Only the tab is waited for. The checks that follow compare at once, so the client, the
        // comment and the lines must already be in place when the invoice tab comes up.
        QTRY_COMPARE(tab(), std::optional<int>(CustomTabController::invoiceTab));
        QCOMPARE(registry().get<ClientController>().invoicePendingId(), 60);
        QCOMPARE(registry().get<InvoiceCommentController>().commentBuffer.text(), QStringLiteral("Livrer le matin"));
        // The two lines of the record and the empty line for the next entry.
        QCOMPARE(lines().size(), std::size_t(3));
        QCOMPARE(lines()[0]->articleCodeBuffer.text(), QStringLiteral("A11"));
        QCOMPARE(lines()[1]->articleCodeBuffer.text(), QStringLiteral("A12"));
        QVERIFY(!lines()[2]->articleId.has_value());
        // 2 x 10.00 + 25.00 at 20 %.
        QCOMPARE(registry().get<TableController>().totalPriceTTC(), 54.0);
        // The keyboard must end up on the empty line, ready for another article. The focus may
        // come after the tab change, so it is waited for.
        QTRY_VERIFY(lines()[2]->articleCodeFocus().hasFocus());
        QCOMPARE(registry().get<ClientController>().client()->id, 7);
        QVERIFY(!loading());
    }

    // Opens the pending invoice 60 without lines (comment "Rappeler") by `opening`, up to the
    // "Attention" question about the invoice entered.
    void openLinelessPendingInvoice(Opening opening) {
        // The number 60 and the comment "Rappeler" let the caller recognise the record once it is
        // loaded. The question only comes up if an invoice was entered before this helper is
        // called.
        const Json lineless = pending(60, "2024-03-10", "0.00", Json::array(), "Rappeler");
        switch (opening) {
        // No answer is scripted for the pending invoice itself, as the card already holds it; only
        // the client is asked for.
        case Opening::SinglePendingCard:
            QVERIFY(showBoardWith(Json::array({client(7, "C7", "Boulangerie Martin", nullptr, Json::array({lineless}))})));
            answerClient();
            press(Qt::Key_Return);
            break;
        case Opening::SingleOrderCard:
        // Both cases share the same card and differ by the order's pending invoice number: with 60
        // the invoice is fetched by GET, without one it is created from the order by POST.
        case Opening::OrderWithPendingInvoice: {
            const bool hasPending = opening == Opening::OrderWithPendingInvoice;
            const Json orders = Json::array({order(1, "2024-03-10", hasPending ? std::optional<int>(60) : std::nullopt)});
            QVERIFY(showBoardWith(Json::array({client(7, "C7", "Boulangerie Martin", orders)})));
            answerOrders(orders);
            answerClient();
            if (hasPending)
                m_backOffice->answer("GET", pendingPath(60), 200, body(lineless));
            else
                m_backOffice->answer("POST", fromOrderPath(1), 200, body(lineless));
            press(Qt::Key_Return);
            break;
        }
        // The picker lists the most recent first, so Enter takes 60 of 2024-03-10 although 61
        // comes first in the answer.
        case Opening::PendingPicker:
            QVERIFY(showBoardWith(Json::array({client(7, "C7", "Boulangerie Martin", nullptr,
                                                      Json::array({pending(61, "2024-03-02"), pending(60, "2024-03-10")}))})));
            answerClient();
            m_backOffice->answer("GET", pendingPath(60), 200, body(lineless));
            press(Qt::Key_Return);
            QTRY_VERIFY(dialog<InvoicesPendingDialog>());
            KeyHelpers::press(*dialog<InvoicesPendingDialog>(), Qt::Key_Return);
            break;
        // The board plays no part here: F4 works on the client already in the entry, hence the
        // orders of client 3, the one chosen by enterAnInvoice(). Order 1 is the more recent, so
        // Enter picks it and the creation is scripted for it.
        case Opening::F4Picker:
            m_backOffice->answer("GET", ordersOfClientPath(3), 200,
                                 body(Json::array({order(1, "2024-03-10", std::nullopt, 3), order(2, "2024-03-02", std::nullopt, 3)})));
            m_backOffice->answer("POST", fromOrderPath(1), 200, body(lineless));
            press(Qt::Key_F4);
            QTRY_VERIFY(dialog<OrdersDialog>());
            KeyHelpers::press(*dialog<OrdersDialog>(), Qt::Key_Return);
            break;
        }
        // Whatever the way in, this leaves the question open and unanswered; the caller decides.
        QTRY_VERIFY(dialog<OverrideDialog>());
    }

private Q_SLOTS:

    void aSingleOrderCardCreatesAPendingInvoiceAndLoadsIt() {
        QVERIFY(showBoardWith(Json::array({client(7, "C7", "Boulangerie Martin", Json::array({order(1, "2024-03-10")}))})));
        // The order comes back without a pending invoice, so one has to be created from it by POST
        // before there is something to load.
        answerOrders(Json::array({order(1, "2024-03-10")}));
        answerClient();
        m_backOffice->answer("POST", fromOrderPath(1), 200, body(pending(60, "2024-03-10", "54.00", twoLines,
                                                                          "Livrer le matin")));
        press(Qt::Key_Return);
        verifyPendingInvoiceLoaded();
        QVERIFY(registry().get<FocusController>().clientChosen());
        QCOMPARE(dialog<OverrideDialog>(), nullptr); // nothing was entered: nothing to ask
    }

    void anOrderWithAPendingInvoiceOpensIt() {
        QVERIFY(showBoardWith(Json::array({client(7, "C7", "Boulangerie Martin", Json::array({order(1, "2024-03-10", 60)}))})));
        // The order now carries the pending invoice 60, which must be fetched and loaded. A POST
        // here would create a second invoice for the same order, so the test ends by counting
        // none.
        answerOrders(Json::array({order(1, "2024-03-10", 60)}));
        answerClient();
        m_backOffice->answer("GET", pendingPath(60), 200, body(pending(60, "2024-03-10", "54.00", twoLines,
                                                                        "Livrer le matin")));
        press(Qt::Key_Return);
        verifyPendingInvoiceLoaded();
        QCOMPARE(m_backOffice->requestsTo("POST", fromOrderPath(1)).size(), 0);
    }

    void enterTwiceQuicklySendsOneCreation() {
        QVERIFY(showBoardWith(Json::array({client(7, "C7", "Boulangerie Martin", Json::array({order(1, "2024-03-10")}))})));
        answerOrders(Json::array({order(1, "2024-03-10")}));
        answerClient();
        m_backOffice->answer("POST", fromOrderPath(1), 200, body(pending(60, "2024-03-10", "54.00", twoLines,
                                                                          "Livrer le matin")));
        // Holding the answers keeps the first opening unfinished while the second Enter arrives.
        m_backOffice->holdAnswers();
        press(Qt::Key_Return);
        // Checked without waiting: the loading flag must be on as soon as the key is handled,
        // before the second Enter.
        QVERIFY(loading());
        press(Qt::Key_Return);
        // This wait ends as soon as one request is held, so it can't prove that a second one won't
        // follow. The counts taken after the loading do that.
        QTRY_COMPARE(m_backOffice->heldCount(), 1);
        m_backOffice->releaseHeld();
        verifyPendingInvoiceLoaded();
        QCOMPARE(m_backOffice->requestsTo("GET", ordersOfClientPath(7)).size(), 1);
        QCOMPARE(m_backOffice->requestsTo("POST", fromOrderPath(1)).size(), 1);
    }

    void cancellingTheQuestionChangesNothing_data() {
        QTest::addColumn<QByteArray>("shownBoard");
        QTest::newRow("orders card")
            << body(Json::array({client(7, "C7", "Boulangerie Martin", Json::array({order(1, "2024-03-10")}))}));
        // A single pending card needs no request for its invoice, yet it must ask just as an
        // orders card does.
        QTest::newRow("pending card")
            << body(Json::array({client(7, "C7", "Boulangerie Martin", nullptr, Json::array({pending(60, "2024-03-10")}))}));
    }

    void cancellingTheQuestionChangesNothing() {
        QFETCH(QByteArray, shownBoard);
        // The invoice has to be entered before the card is opened, as the question is only asked
        // when there is something to lose.
        enterAnInvoice();
        QVERIFY(showBoardWith(Json::parse(shownBoard.toStdString())));
        // Drops the request that drew the board, so that the count of zero further down covers the
        // opening alone.
        m_backOffice->clearRequests();
        press(Qt::Key_Return);
        QTRY_VERIFY(dialog<OverrideDialog>());
        OverrideDialog* question = dialog<OverrideDialog>();
        QCOMPARE(question->windowTitle(), QStringLiteral("Attention"));
        // Shown inside too: with no window manager there is no title bar.
        QCOMPARE(question->findChild<QLabel*>(QStringLiteral("dialogTitle"))->text(), QStringLiteral("Attention"));
        QCOMPARE(question->findChild<QLabel*>(QStringLiteral("overrideQuestion"))->text(), OverrideDialog::orderQuestion);
        // Loading stays on while the question waits for its answer: the opening is still in
        // progress.
        QVERIFY(loading());
        // The cancel button has the focus from the start, so an Enter pressed too many times
        // refuses and keeps the invoice.
        QVERIFY(question->cancelButton()->hasFocus());
        KeyHelpers::press(*question, Qt::Key_Return); // on "Annuler"
        QTRY_COMPARE(dialog<OverrideDialog>(), nullptr);
        QVERIFY(!loading());
        QCOMPARE(registry().get<ClientController>().client()->id, 3);
        QCOMPARE(lines().size(), std::size_t(2));
        QCOMPARE(lines()[0]->articleCodeBuffer.text(), QStringLiteral("F5"));
        QCOMPARE(tab(), std::optional<int>(CustomTabController::ordersTab));
        // The question comes before the first request of the opening, so refusing costs the server
        // nothing and creates no pending invoice.
        QCOMPARE(m_backOffice->requests().size(), 0);
        QVERIFY(!board().opening().isOpening());
        // The keyboard is back on the card.
        QTRY_COMPARE(grid().focusedCard(), 0);
        // A second Enter must ask again: the refused opening has to be fully over, or the card
        // would stay dead.
        press(Qt::Key_Return);
        QTRY_VERIFY(dialog<OverrideDialog>());
    }

    void confirmingTheQuestionReplacesTheInvoice() {
        enterAnInvoice();
        QVERIFY(showBoardWith(Json::array({client(7, "C7", "Boulangerie Martin", Json::array({order(1, "2024-03-10")}))})));
        answerOrders(Json::array({order(1, "2024-03-10")}));
        answerClient();
        m_backOffice->answer("POST", fromOrderPath(1), 200, body(pending(60, "2024-03-10", "54.00", twoLines,
                                                                          "Livrer le matin")));
        press(Qt::Key_Return);
        QTRY_VERIFY(dialog<OverrideDialog>());
        // Clicked with the mouse, since Enter would press the cancel button that has the focus.
        QTest::mouseClick(dialog<OverrideDialog>()->confirmButton(), Qt::LeftButton);
        verifyPendingInvoiceLoaded();
    }

    void aRecordWithoutLinesLeavesOneEmptyLine_data() {
        QTest::addColumn<Opening>("opening");
        QTest::newRow("single pending card") << Opening::SinglePendingCard;
        // From here on the rows take the other ways to load a record. Each must clear the old
        // lines by itself, even when the record brings none to put in their place.
        QTest::newRow("single order card") << Opening::SingleOrderCard;
        QTest::newRow("order with a pending invoice") << Opening::OrderWithPendingInvoice;
        QTest::newRow("pending invoices picker") << Opening::PendingPicker;
        QTest::newRow("F4 orders picker") << Opening::F4Picker;
    }

    // The entry becomes the pending invoice loaded, so the lines entered before must go with
    // the rest of the old invoice: a later save would write them into that pending invoice.
    void aRecordWithoutLinesLeavesOneEmptyLine() {
        QFETCH(Opening, opening);
        enterAnInvoice();
        openLinelessPendingInvoice(opening);
        // A failed check inside the helper only returns from the helper. Without this test the
        // next line could use a question dialog that never opened.
        if (QTest::currentTestFailed())
            return;
        QTest::mouseClick(dialog<OverrideDialog>()->confirmButton(), Qt::LeftButton);
        QTRY_COMPARE(registry().get<ClientController>().invoicePendingId(), 60);
        QTRY_COMPARE(tab(), std::optional<int>(CustomTabController::invoiceTab));
        QCOMPARE(registry().get<InvoiceCommentController>().commentBuffer.text(), QStringLiteral("Rappeler"));
        // One line and not two: the F5 line and the empty line after it are gone, and a single new
        // empty line takes their place.
        QCOMPARE(lines().size(), std::size_t(1));
        QVERIFY(!lines()[0]->articleId.has_value());
        QVERIFY(registry().get<TableController>().isEmpty());
        QCOMPARE(registry().get<TableController>().totalPriceTTC(), 0.0);
        // The only line left must take the keyboard, so that entry can go on at once.
        QTRY_VERIFY(lines()[0]->articleCodeFocus().hasFocus());
        QTRY_VERIFY(!loading());
    }

    // The board's card stood for two orders, so it asked nothing; by the time it was opened
    // only one was left, which would load at once over the invoice entered.
    void aCardWhoseOrdersDwindledToOneAsksFirst() {
        enterAnInvoice();
        QVERIFY(showBoardWith(Json::array({client(7, "C7", "Boulangerie Martin",
                                                  Json::array({order(1, "2024-03-10"), order(2, "2024-03-02")}))})));
        // The board was drawn with two orders, but the answer at opening has one. The number of
        // orders is judged on this later answer.
        answerOrders(Json::array({order(1, "2024-03-10")}));
        answerClient();
        m_backOffice->answer("POST", fromOrderPath(1), 200, body(pending(60, "2024-03-10", "54.00", twoLines,
                                                                          "Livrer le matin")));
        press(Qt::Key_Return);
        QTRY_VERIFY(dialog<OverrideDialog>());
        // The question comes later than for a card of one order, after the orders were asked for,
        // and loading has to stay on meanwhile.
        QVERIFY(loading());
        KeyHelpers::press(*dialog<OverrideDialog>(), Qt::Key_Return); // on "Annuler"
        QTRY_COMPARE(dialog<OverrideDialog>(), nullptr);
        QVERIFY(!loading());
        QCOMPARE(registry().get<ClientController>().client()->id, 3);
        QCOMPARE(lines().size(), std::size_t(2));
        QCOMPARE(lines()[0]->articleCodeBuffer.text(), QStringLiteral("F5"));
        QCOMPARE(tab(), std::optional<int>(CustomTabController::ordersTab));
        // The order must not be turned into a pending invoice before the user agrees, or refusing
        // would leave an unwanted invoice on the server.
        QCOMPARE(m_backOffice->requestsTo("POST", fromOrderPath(1)).size(), 0);
        QVERIFY(!board().opening().isOpening());

        QTRY_COMPARE(grid().focusedCard(), 0);
        // Opening the same card again goes through the whole path a second time, now with the
        // question confirmed.
        press(Qt::Key_Return);
        QTRY_VERIFY(dialog<OverrideDialog>());
        QTest::mouseClick(dialog<OverrideDialog>()->confirmButton(), Qt::LeftButton);
        verifyPendingInvoiceLoaded();
        // One creation over both attempts: the refused one added none.
        QCOMPARE(m_backOffice->requestsTo("POST", fromOrderPath(1)).size(), 1);
    }

    void aSinglePendingCardLoadsThePendingInvoiceAsReceived() {
        QVERIFY(showBoardWith(Json::array({client(7, "C7", "Boulangerie Martin", nullptr,
                                                  Json::array({pending(60, "2024-03-10", "54.00", twoLines,
                                                                       "Livrer le matin")}))})));
        // The client is still asked for, although the card has one: only the pending invoice is
        // taken as the board received it.
        answerClient();
        press(Qt::Key_Return);
        verifyPendingInvoiceLoaded();
        // The lines and the comment must therefore come from the board's own answer.
        QCOMPARE(m_backOffice->requestsTo("GET", pendingPath(60)).size(), 0);
    }

    void severalOrdersOpenTheirPickerWithTheClientSelected() {
        // The dates are deliberately out of order, to show that the picker sorts. Order 3 already
        // has a pending invoice and is listed like the others.
        const Json orders = Json::array({order(1, "2024-03-02"), order(2, "2024-03-10"), order(3, "2024-03-05", 61)});
        QVERIFY(showBoardWith(Json::array({client(7, "C7", "Boulangerie Martin", orders)})));
        answerOrders(orders);
        answerClient();
        enterAnInvoice();
        press(Qt::Key_Return);
        QTRY_VERIFY(dialog<OrdersDialog>());
        QCOMPARE(dialog<OverrideDialog>(), nullptr); // asked when an order is chosen
        // Loading is off while the picker is open, unlike during the question: the opening has
        // done its work once the list is shown.
        QVERIFY(!loading());
        // The client is replaced as soon as the picker opens, while the lines entered stay. The
        // question is left for the moment an order would replace them.
        QCOMPARE(registry().get<ClientController>().client()->id, 7);
        OrdersDialog* picker = dialog<OrdersDialog>();
        QCOMPARE(picker->windowTitle(), QStringLiteral("Commandes en attente"));
        QCOMPARE(picker->findChild<QLabel*>(QStringLiteral("dialogTitle"))->text(), QStringLiteral("Commandes en attente"));
        QCOMPARE(picker->list()->item(0)->text(), QStringLiteral("2024-03-10 - CMD-2 - 120.00 €\nCode vendeur : "));
        // The text up to the first space is the date, which is enough to check the order of the
        // rows: 03-10, 03-05, 03-02.
        QCOMPARE(picker->list()->item(1)->text().section(QLatin1Char(' '), 0, 0), QStringLiteral("2024-03-05"));
        QCOMPARE(picker->list()->item(2)->text().section(QLatin1Char(' '), 0, 0), QStringLiteral("2024-03-02"));

        // Escape: the client chosen stays, nothing else changed.
        KeyHelpers::press(*picker, Qt::Key_Escape);
        QTRY_COMPARE(dialog<OrdersDialog>(), nullptr);
        QCOMPARE(registry().get<ClientController>().client()->id, 7);
        // Closing the picker keeps client 7 with the F5 line entered under client 3.
        QCOMPARE(lines()[0]->articleCodeBuffer.text(), QStringLiteral("F5"));
        QCOMPARE(tab(), std::optional<int>(CustomTabController::ordersTab));
    }

    void choosingInTheOrdersPickerCreatesFromTheOrderAndShowsTheInvoice() {
        const Json orders = Json::array({order(1, "2024-03-02"), order(3, "2024-03-05", 61)});
        QVERIFY(showBoardWith(Json::array({client(7, "C7", "Boulangerie Martin", orders)})));
        answerOrders(orders);
        answerClient();
        // The picker always asks the server to create, even for an order that has a pending invoice.
        m_backOffice->answer("POST", fromOrderPath(3), 200, body(pending(60, "2024-03-10", "54.00", twoLines,
                                                                          "Livrer le matin")));
        // Order 3 of 2024-03-05 is the more recent and so on the first row. Up must not wrap to
        // the last row, where Enter would send a creation for order 1, for which no answer is
        // scripted.
        press(Qt::Key_Return);
        QTRY_VERIFY(dialog<OrdersDialog>());
        OrdersDialog* picker = dialog<OrdersDialog>();
        KeyHelpers::press(*picker, Qt::Key_Up); // already on the first row: stays there
        KeyHelpers::press(*picker, Qt::Key_Return);
        verifyPendingInvoiceLoaded();
        QCOMPARE(dialog<OrdersDialog>(), nullptr);
        // Opening a single order with a pending invoice fetches that invoice; the picker doesn't,
        // so invoice 61 is not asked for.
        QCOMPARE(m_backOffice->requestsTo("GET", pendingPath(61)).size(), 0);
    }

    void severalPendingInvoicesOpenTheirPicker() {
        // By creation date the rows become 61, 60 and 62, whose empty date sorts last. One Down
        // thus leads to 60, the invoice scripted below.
        const Json pendings = Json::array({pending(60, "2024-03-02"), pending(62, ""), pending(61, "2024-03-05")});
        QVERIFY(showBoardWith(Json::array({client(7, "C7", "Boulangerie Martin", nullptr, pendings)})));
        answerClient();
        // The list held 60 without these lines and comment, so finding them in the entry proves
        // that the fetched record was loaded.
        m_backOffice->answer("GET", pendingPath(60), 200, body(pending(60, "2024-03-10", "54.00", twoLines,
                                                                        "Livrer le matin")));
        press(Qt::Key_Return);
        QTRY_VERIFY(dialog<InvoicesPendingDialog>());
        InvoicesPendingDialog* picker = dialog<InvoicesPendingDialog>();
        QCOMPARE(picker->windowTitle(), QStringLiteral("Factures en attente"));
        QCOMPARE(picker->findChild<QLabel*>(QStringLiteral("dialogTitle"))->text(), QStringLiteral("Factures en attente"));
        QCOMPARE(picker->list()->count(), 3);
        // Most recent first, the one without a creation date last.
        QCOMPARE(picker->list()->item(0)->text(), QStringLiteral("10/03/2024 - F-61 - 45.00 €\nCode vendeur : "));
        QVERIFY(picker->list()->item(2)->text().contains(QStringLiteral("F-62")));
        KeyHelpers::press(*picker, Qt::Key_Down);
        KeyHelpers::press(*picker, Qt::Key_Return); // F-60, fetched afresh with its lines
        verifyPendingInvoiceLoaded();
    }

    void failuresAndMissingRecordsEndTheOpening_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("shown");
        // The answer is a success with an empty list: the orders went away after the board was
        // drawn. It is reported like a record that can't be found.
        QTest::newRow("no waiting order any more") << ordersOfClientPath(7) << 200 << QByteArray("[]")
                                                   << SnackBarService::notFoundText;
        // A 404 gives the general "not found" text and the server's own detail is not shown.
        QTest::newRow("client unknown") << clientPath(7) << 404 << QByteArray(R"({"detail": "Client 7 introuvable"})")
                                        << SnackBarService::notFoundText;
        // For other refusals the server's detail is what the user reads, after "Exception: ".
        QTest::newRow("creation refused") << fromOrderPath(1) << 422 << QByteArray(R"({"detail": "Commande déjà facturée"})")
                                          << QStringLiteral("Exception: Commande déjà facturée");
    }

    void failuresAndMissingRecordsEndTheOpening() {
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QString, shown);
        QVERIFY(showBoardWith(Json::array({client(7, "C7", "Boulangerie Martin", Json::array({order(1, "2024-03-10")}))})));
        answerOrders(Json::array({order(1, "2024-03-10")}));
        answerClient();
        // Set after the two normal answers because, for the first two rows, it concerns a path
        // that already has one and has to prevail. The creation is the only POST among the paths,
        // so the start of the path chooses the method.
        m_backOffice->answer(path.startsWith(QStringLiteral("/api/invoices-pending")) ? "POST" : "GET", path, status, answer);
        press(Qt::Key_Return);
        QTRY_COMPARE(shownText(), shown);
        QVERIFY(!loading());
        QCOMPARE(tab(), std::optional<int>(CustomTabController::ordersTab));
        // 0 means that the entry is not tied to a pending invoice.
        QCOMPARE(registry().get<ClientController>().invoicePendingId(), 0);
        // The board can open a card again.
        QVERIFY(!board().opening().isOpening());
    }

    // The board can go while a card opens (the session ended, the window closed): the progress
    // bar goes off once control is back.
    void theProgressBarGoesOffWhenTheBoardGoesMidOpening() {
        const Json orders = Json::array({order(1, "2024-03-10")});
        answerOrders(orders);
        // A plain widget plays the part of the board, so it can be destroyed alone while the main
        // window stays.
        auto host = std::make_unique<QWidget>();
        // The host owns the opening as its child, so no pointer is kept here and findChild() gets
        // it back.
        new BoardCardOpening(registry(), host.get());
        m_backOffice->holdAnswers();
        host->findChild<BoardCardOpening*>()->open(
            BoardCard::adaptForGrid({Client::fromJson(client(7, "C7", "Boulangerie Martin", orders))}).front());
        // The opening is now stopped at its first request, with loading on, which is the moment to
        // take its owner away.
        QTRY_COMPARE(m_backOffice->heldCount(), 1);
        QVERIFY(loading());
        // Destroys the opening along with its host while the answer is still held. The wait that
        // follows lets the event loop run, after which loading must be off even though nobody is
        // left to receive the answer.
        host.reset();
        QTRY_VERIFY(!loading());
    }

    // F4 from the invoice entry.
    void f4WithoutClientSaysSo() {
        // The client is checked before the server is asked, so no request goes out.
        press(Qt::Key_F4);
        QTRY_COMPARE(shownText(), ClientCheck::noClientText);
        QCOMPARE(m_backOffice->requests().size(), 0);
    }

    void f4WithoutWaitingOrderSaysSo() {
        registry().get<ClientController>().selectClient(Client::fromJson(client(7, "C7", "Boulangerie Martin")));
        answerOrders(Json::array());
        press(Qt::Key_F4);
        QTRY_COMPARE(shownText(), QStringLiteral("Aucune commande en attente"));
        // An empty list is not an error: the message must have the "not found" kind and no
        // "Exception: " in front.
        QCOMPARE(m_main->window.snackBar()->current()->kind, SnackBar::Kind::NotFound);
        QCOMPARE(dialog<OrdersDialog>(), nullptr);
    }

    void aFailedF4QueryShowsItsError() {
        registry().get<ClientController>().selectClient(Client::fromJson(client(7, "C7", "Boulangerie Martin")));
        m_backOffice->answer("GET", ordersOfClientPath(7), 500, R"({"detail": "Serveur en maintenance"})");
        press(Qt::Key_F4);
        QTRY_COMPARE(shownText(), QStringLiteral("Exception: Serveur en maintenance"));
        // A picker without rows must not appear after a failed query; the message is all there is.
        QCOMPARE(dialog<OrdersDialog>(), nullptr);
    }

    void theF4PickerAsksBeforeReplacingAndStaysOpenOnRefusalOrError() {
        enterAnInvoice();
        // Changing the client keeps the two lines already entered, so choosing an order still has
        // something to replace.
        registry().get<ClientController>().selectClient(Client::fromJson(client(7, "C7", "Boulangerie Martin")));
        answerOrders(Json::array({order(1, "2024-03-02"), order(2, "2024-03-10")}));
        // The failure is scripted for order 1, the older one, which the picker puts on its second
        // row.
        m_backOffice->answer("POST", fromOrderPath(1), 500, R"({"detail": "Commande verrouillée"})");
        press(Qt::Key_F4);
        QTRY_VERIFY(dialog<OrdersDialog>());
        OrdersDialog* picker = dialog<OrdersDialog>();
        KeyHelpers::press(*picker, Qt::Key_F1); // consumed: no new invoice under the picker
        QCOMPARE(lines().size(), std::size_t(2));
        KeyHelpers::press(*picker, Qt::Key_Down);
        KeyHelpers::press(*picker, Qt::Key_Down); // already on the last row
        // The index counts from 0: two rows, and the second Down stays on the last one rather than
        // going back to the top.
        QCOMPARE(picker->highlightedEntry(), 1);
        KeyHelpers::press(*picker, Qt::Key_Return);
        QTRY_VERIFY(dialog<OverrideDialog>());
        QCOMPARE(dialog<OverrideDialog>()->findChild<QLabel*>(QStringLiteral("overrideQuestion"))->text(),
                 OverrideDialog::orderQuestion);
        // Refusing closes only the question. The picker stays open and active, so another order
        // can be chosen without pressing F4 again.
        KeyHelpers::press(*dialog<OverrideDialog>(), Qt::Key_Return); // "Annuler"
        QTRY_COMPARE(dialog<OverrideDialog>(), nullptr);
        QVERIFY(picker->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(picker)); // the keyboard is back in the picker
        QCOMPARE(m_backOffice->requestsTo("POST", fromOrderPath(1)).size(), 0);

        // The highlight is still on order 1, so the same choice is made again and the question
        // comes back.
        KeyHelpers::press(*picker, Qt::Key_Return);
        QTRY_VERIFY(dialog<OverrideDialog>());
        QTest::mouseClick(dialog<OverrideDialog>()->confirmButton(), Qt::LeftButton);
        QTRY_COMPARE(shownText(), QStringLiteral("Exception: Commande verrouillée"));
        // After the server's refusal the picker is still open, and the invoice entered must be
        // whole: its lines may only be replaced once the creation has succeeded.
        QVERIFY(picker->isVisible());
        QVERIFY(!loading());
        QCOMPARE(lines()[0]->articleCodeBuffer.text(), QStringLiteral("F5"));
        QCOMPARE(registry().get<ClientController>().invoicePendingId(), 0);
    }
};

// As the class with Q_OBJECT is defined here and not in a header, the moc code has to be included
// in this same file, after the class.
KORVELL_TEST_MAIN(OrdersOpeningTest)
#include "tst_orders_opening.moc"
