/*
 * Plays a cashier's whole payment session on the keyboard, in a real main window talking to a
 * scripted back office, and checks the focus, the texts on screen and the requests sent. A test
 * first calls openPage, which scripts the answers and fills the shared `page` pointer that the
 * small accessors read. The path then runs from the amount given, through the modal picker of
 * payment types, to that type's input, to the amounts laid on the invoices, and to F12, which ends
 * the turn or posts the payment. Focus and answers arrive through the event loop, so steps that
 * depend on them wait with QTRY_ macros or qWaitFor before the next key is pressed.
 */
#include "components/buttons/action_button.h"
#include "components/dialogs/payment_method_dialog.h"
#include "components/dialogs/validate_detailled_payment_dialog.h"
#include "components/inputs/amount_field.h"
#include "components/inputs/paid_amound_input.h"
#include "components/rows/detailled_payment_invoice_row.h"
#include "components/tables/detailled_payment_types_list.h"
#include "components/tables/invoices_to_impact_list.h"
#include "api/http_transport.h"
#include "controllers/app_controller.h"
#include "controllers/client_controller.h"
#include "controllers/detailled_payment_controller.h"
#include "gui/screen_services/detailled_payment_dialogs.h"
#include "pages/detailled_payment_page.h"
#include "pages/home_page.h"
#include "support/back_office_test.h"
#include "support/fake_back_office.h"
#include "support/invoice_entry_fixture.h"
#include "support/key_helpers.h"
#include "support/payment_fixture.h"
#include "support/back_office_answers.h"
#include "support/test_main.h"
#include "ui_kit/shrinking_label.h"
#include "wrappers/action_list_detailled_payment.h"
#include "wrappers/custom_scaffold.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <memory>

using namespace InvoiceEntryFixture;

namespace {

// The id at the end has to agree with the one given to setInvoicePendingId and with the "id" in
// pendingJson, 31 in all three.
const QString pendingPath = QStringLiteral("/api/invoices-pending/31");

// Total and remaining amount are free so that a test can have an invoice partly paid: 50.00 with
// 40.00 remaining means 10.00 was settled before. The client id is fixed at 7, the one openPage
// puts in the unpaid invoices' path and the expected bodies carry as clientId.
Json invoiceJson(int id, const char* number, const char* total, const char* remaining) {
    return Json{{"id", id},          {"number", number},          {"date", "01/03/2025"},
                {"total_with_tax", total}, {"remaining_amount", remaining}, {"due_date", "31/03/2025"},
                {"client_id", 7},    {"client_code", "C7"},        {"client_name", "Boulangerie Martin"},
                {"client_siret", ""}, {"address", ""},             {"country_code", "FR"},
                {"zip_code", "69002"}, {"city", "Lyon"},            {"currency", "EUR"},
                {"total_without_tax", "0"}, {"total_vat", "0"}};
}

// Nothing is paid yet on this 30.00 invoice, so the whole of it is due: 10 laid on it leaves
// 20.00.
Json pendingJson() {
    return Json{{"id", 31},         {"org_id", 1},          {"client_id", 7},        {"invoice_number", "FP-0031"},
                {"date", "15/03/2025"}, {"total_with_tax", "30.00"}, {"paid", 0.0}, {"week", 11},
                {"client_name", "Boulangerie Martin"}, {"client_code", "C7"}};
}

// A (total 50, 40 left to pay) and B (total 80, all of it left).
const Json twoUnpaidInvoices = Json::array({invoiceJson(10, "FA0010", "50.00", "40.00"), invoiceJson(11, "FA0011", "80.00", "80.00")});
// The order matters as much as the ids: cash is position 0 in the picker and in typeInput but id 1
// in a payment line, card is position 1 but id 2.
const Json cashAndCard = Json::array({{{"id", 1}, {"label", "Espèces"}}, {{"id", 2}, {"label", "Carte bancaire"}}});
const QByteArray paymentAnswer = R"({"id": 501, "client_id": 7})";

// Builds the JSON text of one expected payment line. The two invoice ids come as text so that
// "null" can be written unquoted, while the amount is put in quotes: line(1, "40.00", "10",
// "null") gives
// {"invoicePendingId":null,"invoiceId":10,"payment_method_id":1,"payment_amount":"40.00"}. Bodies
// are compared as text, so the keys must stay in this order.
QString line(int method, const char* amount, const char* invoiceId, const char* pendingId) {
    return QStringLiteral(R"({"invoicePendingId":%1,"invoiceId":%2,"payment_method_id":%3,"payment_amount":"%4"})")
        .arg(QString::fromLatin1(pendingId), QString::fromLatin1(invoiceId), QString::number(method),
             QString::fromLatin1(amount));
}

// Parsing and dumping again takes the whitespace out of a recorded body, so the comparison with an
// expected text does not depend on how the request was spaced.
QString compact(const QByteArray& body) { return QString::fromStdString(Json::parse(body.toStdString()).dump()); }

// 40.00 and 20 in cash plus 40 by card make the 100 given. "40.00" has its decimals because F4
// wrote it; "20" and "40" are sent as they were typed.
const QString workedExampleBody = QStringLiteral(R"({"clientId":7,"paymentLines":[%1,%2,%3]})")
                                      .arg(line(1, "40.00", "10", "null"), line(1, "20", "11", "null"),
                                           line(2, "40", "11", "null"));

} // namespace

class DetailledPaymentPageTest : public MainWindowTest {
    Q_OBJECT
public:
    DetailledPaymentPageTest() : MainWindowTest(Start::InvoiceEntry) {}

private:
    // Set by openPage and never deleted here. The accessors and key helpers below use it without a
    // null check, so a test has to open the page before calling them.
    DetailledPaymentPage* page = nullptr;

    // Gives access to amounts as the controller holds them, such as what is left to dispatch, so a
    // test can check the state behind the screen as well as the texts on it.
    DetailledPaymentController& payment() { return m_main->registry.get<DetailledPaymentController>(); }
    QLineEdit* paidAmount() { return page->paidAmountInput()->field()->input(); }
    // `index` is the place in the list of types, not a type's id, and is not checked against the
    // size; openPage returns true only once both inputs exist.
    QLineEdit* typeInput(int index) { return page->paymentTypesList()->inputs()[std::size_t(index)]->field()->input(); }
    // Rows are counted as they stand now: once A is paid off and leaves the list, row 0 is B. The
    // result is null when the list has no widget for that row, which happens in a long list
    // scrolled elsewhere.
    QLineEdit* invoiceInput(int row) {
        DetailledPaymentInvoiceRow* shown = page->invoicesList()->rowWidget(row);
        return shown ? shown->input() : nullptr;
    }
    // The focus is that of the whole application, so while a dialog is open this can be one of its
    // buttons, and it is null when nothing has the focus.
    QWidget* focused() { return QApplication::focusWidget(); }

    // Sends the key by way of the page. Keys meant for a modal dialog go through KeyHelpers::press
    // with that dialog instead.
    void press(Qt::Key key) { KeyHelpers::press(*page, key); }
    // Replaces the focused input's text as a cashier would: select all, then type.
    void retype(const QString& text) {
        // Typing inserts at the cursor, so the old text must be selected first; otherwise the new
        // digits would join the old ones.
        QTest::keyClick(KeyHelpers::windowOf(*page), Qt::Key_A, Qt::ControlModifier);
        KeyHelpers::typeText(*page, text);
    }

    // Returns true once the page is ready for keys, false if it could not be shown or did not
    // settle before the wait ran out. Callers wrap it in QVERIFY so that a test stops there.
    bool openPage(const Json& unpaid = twoUnpaidInvoices) {
        // The three answers are scripted before the page is shown, because its requests may leave
        // as soon as it opens.
        m_backOffice->answer("GET", unpaidInvoicesPath(7), 200, body(unpaid));
        m_backOffice->answer("GET", PaymentFixture::paymentTypesPath, 200, body(cashAndCard));
        m_backOffice->answer("POST", PaymentFixture::paymentPath, 200, paymentAnswer);
        page = DetailledPaymentDialogs(m_main->registry).showDetailledPaymentPage(std::nullopt);
        // A null page ends the test of the condition at once, before the lambda can use it.
        return page && QTest::qWaitFor([this, unpaid] {
                   // Waits for the data, the widgets and the focus together: keys typed before the
                   // amount input has the focus would go elsewhere. An empty list never gets a row
                   // 0, so the row is asked for only when there are invoices; without that
                   // exception the wait could only time out.
                   return payment().unpaidInvoices().size() == unpaid.size() &&
                          (unpaid.empty() || page->invoicesList()->rowWidget(0)) &&
                          page->paymentTypesList()->inputs().size() == 2 && paidAmount()->hasFocus();
               });
    }

    // The picker on screen, once it has come.
    PaymentMethodDialog* picker() {
        // Returns null if no picker comes in time, and also if one comes but its first button
        // never gets the focus.
        PaymentMethodDialog* dialog = nullptr;
        const bool shown = QTest::qWaitFor([&dialog] {
            // The cast gives null both when no dialog is open and when the modal one is of another
            // kind, so the wait goes on in either case.
            dialog = qobject_cast<PaymentMethodDialog*>(QApplication::activeModalWidget());
            // Waiting for the focus on the first button gives the arrow keys a known starting
            // point; giveAmountAndChoose counts its moves from there.
            return dialog && dialog->typeButtons().front()->hasFocus();
        });
        return shown ? dialog : nullptr;
    }

    // Enter on the amount given, then the type at `position` in the picker chosen with the arrows
    // and Enter; true once the type's input has the focus.
    bool giveAmountAndChoose(const QString& given, int position, QLineEdit* expectedInput) {
        // An empty `given` means the amount was entered earlier and the picker is already open or
        // on its way, as after F12 in a second turn.
        if (!given.isEmpty()) {
            KeyHelpers::typeText(*page, given);
            press(Qt::Key_Return);
        }
        PaymentMethodDialog* dialog = picker();
        if (!dialog)
            return false;
        // One press of Right per place from the first button. `position` counts the buttons
        // offered, which are fewer than the types once one has been used.
        for (int i = 0; i < position; ++i)
            KeyHelpers::press(*dialog, Qt::Key_Right);
        KeyHelpers::press(*dialog, Qt::Key_Return);
        return QTest::qWaitFor([this, expectedInput] { return focused() == expectedInput; });
    }

    // The pending invoice FP-0031 (30.00) and one unpaid invoice (40.00 left): 50 given, a cash
    // turn of 50, the focus on the invoice's amount.
    void startCashTurnOnInvoiceAndPending() {
        // The id is set before the page opens so that the page knows from the start which pending
        // invoice to fetch.
        m_main->registry.get<ClientController>().setInvoicePendingId(31);
        m_backOffice->answer("GET", pendingPath, 200, body(pendingJson()));
        // A QVERIFY that fails here leaves this helper only, not the test that called it. The
        // callers therefore look at QTest::currentTestFailed() before going on.
        QVERIFY(openPage(Json::array({invoiceJson(10, "FA0010", "50.00", "40.00")})));
        // openPage does not wait for the pending invoice, which has a request of its own, so its
        // row is waited for here.
        QTRY_VERIFY(page->invoicesList()->pendingRow());
        QVERIFY(giveAmountAndChoose(QStringLiteral("50"), 0, typeInput(0)));
        retype(QStringLiteral("50"));
        press(Qt::Key_Return);
        QTRY_COMPARE(focused(), invoiceInput(0));
    }

    // Returns the payments recorded up to the moment of the call; call it again after a further
    // F12, as the QTRY_ checks do on each attempt.
    QList<RecordedRequest> payments() const { return m_backOffice->requestsTo("POST", PaymentFixture::paymentPath); }

private Q_SLOTS:
    void init() {
        MainWindowTest::init();
        // A check that failed in the base class's init has only returned from that function, so
        // the main window may not be usable; stop before choosing a client in it.
        if (QTest::currentTestFailed())
            return;
        // The client is chosen before any test opens the page, since the unpaid invoices are
        // fetched for one client.
        chooseClient(*m_main);
    }
    void cleanup() {
        // The pointer is dropped before the base class cleans up, so it cannot outlive the
        // window's widgets into the next test.
        page = nullptr;
        MainWindowTest::cleanup();
    }

    // Amount given 100; cash 60: F4 on A (40.00), 20 typed on B; card 40 on B. No click.
    void workedExampleByKeyboardAlone() {
        QVERIFY(openPage());
        QVERIFY(giveAmountAndChoose(QStringLiteral("100"), 0, typeInput(0)));
        // Choosing a type locks the amount given and leaves the other types' inputs disabled, so
        // one turn deals with one type. The turn cannot be validated until its own amount is
        // entered.
        QVERIFY(!paidAmount()->isEnabled());
        QVERIFY(!typeInput(1)->isEnabled());
        QVERIFY(!page->actionList()->validateButton()->isVisible());
        retype(QStringLiteral("60"));
        press(Qt::Key_Return);
        QTRY_COMPARE(focused(), invoiceInput(0));
        QVERIFY(page->actionList()->validateButton()->isVisible());
        QCOMPARE(page->invoicesList()->totalToDispatch()->text(), QStringLiteral("Total à répartir : <b>60.00 €</b>"));

        // F4 fills in the smaller of what is left to dispatch and what is due: of 60 to dispatch,
        // A can take 40, which leaves 20 for B.
        press(Qt::Key_F4);
        QCOMPARE(invoiceInput(0)->text(), QStringLiteral("40.00"));
        press(Qt::Key_Down);
        QTRY_COMPARE(focused(), invoiceInput(1));
        retype(QStringLiteral("20"));
        press(Qt::Key_Return);
        // 60 less 40 on A and 20 on B leaves nothing, and B goes from 80.00 to 60.00 remaining.
        QCOMPARE(payment().valueLeftToDispatch(), QStringLiteral("0.00"));
        QCOMPARE(page->invoicesList()->rowWidget(1)->remainingLabel()->text(), QStringLiteral("60.00 €"));

        // This F12 closes the cash turn without posting, because 60 of the 100 given is covered
        // and 40 still needs a type. A leaves the list, so from here row 0 is B.
        press(Qt::Key_F12);
        QTRY_COMPARE(page->invoicesList()->shownRowCount(), 1); // A is paid off
        QCOMPARE(page->invoicesList()->rowWidget(0)->cellText(2), QStringLiteral("20.00 €")); // B's "Réglé"
        QVERIFY(!page->actionList()->validateButton()->isVisible());
        PaymentMethodDialog* second = picker();
        QVERIFY(second);
        QCOMPARE(second->typeButtons().size(), std::size_t(1)); // cash is used
        // The amount was given in the first turn, hence the empty text. Card is at position 0 in
        // this picker, as its one button, yet its input is still at index 1 in the list of types.
        QVERIFY(giveAmountAndChoose(QString(), 0, typeInput(1)));
        retype(QStringLiteral("40"));
        press(Qt::Key_Return);
        QTRY_COMPARE(focused(), invoiceInput(0));
        retype(QStringLiteral("40"));
        press(Qt::Key_Return);
        // Both turns now cover the 100 given, but nothing may be sent before the cashier confirms
        // with F12.
        QVERIFY(payments().isEmpty());

        press(Qt::Key_F12);
        QTRY_COMPARE(payments().size(), 1);
        QCOMPARE(compact(payments().front().body), workedExampleBody);
        // Success shows the message, goes back to the home page's scaffold and clears both the
        // invoices and the chosen client.
        QTRY_COMPARE(shownText(*m_main), DetailledPaymentPage::paidText);
        QTRY_COMPARE(m_main->home().currentPage(), static_cast<QWidget*>(m_main->home().scaffold()));
        QVERIFY(payment().unpaidInvoices().empty());
        QVERIFY(!m_main->registry.get<ClientController>().client());
    }

    // With two buttons, Right from the last goes round to the first and Left from the first goes
    // round to the last. The picker is opened by hand here because giveAmountAndChoose would close
    // it before the focus could be looked at.
    void pickerCyclesWithArrows() {
        QVERIFY(openPage());
        KeyHelpers::typeText(*page, QStringLiteral("100"));
        press(Qt::Key_Return);
        PaymentMethodDialog* dialog = picker();
        QVERIFY(dialog);
        const auto& buttons = dialog->typeButtons();
        KeyHelpers::press(*dialog, Qt::Key_Right);
        QTRY_VERIFY(buttons[1]->hasFocus());
        KeyHelpers::press(*dialog, Qt::Key_Right);
        QTRY_VERIFY(buttons[0]->hasFocus());
        KeyHelpers::press(*dialog, Qt::Key_Left);
        QTRY_VERIFY(buttons[1]->hasFocus());
        KeyHelpers::press(*dialog, Qt::Key_F12); // consumed inside the picker
        KeyHelpers::press(*dialog, Qt::Key_Return);
        QTRY_COMPARE(focused(), typeInput(1));
        QCOMPARE(payment().currentPaymentType()->id, 2);
    }

    // "accepted" says whether Enter opens the picker, "messageShown" whether an error is visible
    // while typing, before Enter. An empty amount is the case where the two part: it is refused
    // without a message.
    void amountGiven_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("messageShown");
        QTest::newRow("decimal comma") << "12,5" << true << false;
        QTest::newRow("decimal point") << "12.5" << true << false;
        QTest::newRow("negative") << "-12.5" << false << true;
        QTest::newRow("letters") << "douze" << false << true;
        QTest::newRow("empty") << "" << false << false;
    }
    void amountGiven() {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(bool, messageShown);
        QVERIFY(openPage());
        KeyHelpers::typeText(*page, typed);
        // Checked before Enter is pressed, so it is the typing itself that must bring up the
        // message.
        QCOMPARE(page->paidAmountInput()->field()->message()->isVisible(), messageShown);
        press(Qt::Key_Return);
        if (accepted) {
            QVERIFY(picker());
            QVERIFY(!paidAmount()->isEnabled());
        } else {
            // Waits the full 300 ms for a dialog that must not come; an immediate check could pass
            // before a late dialog had time to open.
            QVERIFY(!QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 300));
            QVERIFY(paidAmount()->hasFocus());
        }
    }

    void escapeAndDeleteDoNothing() {
        QVERIFY(openPage());
        KeyHelpers::typeText(*page, QStringLiteral("123"));
        // Home puts the cursor before the "1". At the end of the text Delete would have nothing to
        // remove, and the check that "123" stays would prove nothing.
        press(Qt::Key_Home);
        press(Qt::Key_Delete);
        QCOMPARE(paidAmount()->text(), QStringLiteral("123"));
        press(Qt::Key_Escape);
        for (Qt::Key key : {Qt::Key_F3, Qt::Key_F6, Qt::Key_F9, Qt::Key_F11})
            press(key);
        QCOMPARE(m_main->home().currentPage(), static_cast<QWidget*>(page));
        QVERIFY(m_backOffice->requestsTo("POST", QStringLiteral("/api/invoices-pending/")).isEmpty());
        QVERIFY(paidAmount()->hasFocus());
    }

    void f4WithoutFocusedInvoiceActsOnFirst() {
        QVERIFY(openPage());
        QVERIFY(giveAmountAndChoose(QStringLiteral("100"), 0, typeInput(0)));
        retype(QStringLiteral("30"));
        press(Qt::Key_Return);
        QTRY_COMPARE(focused(), invoiceInput(0));
        // Moves the focus off the invoices, leaving F4 no focused row to act on. It falls back to
        // the first one, which takes all 30 since 40 is due there.
        typeInput(0)->setFocus();
        press(Qt::Key_F4);
        QCOMPARE(invoiceInput(0)->text(), QStringLiteral("30.00"));
        QCOMPARE(invoiceInput(1)->text(), QStringLiteral("0.00"));
        QCOMPARE(payment().valueLeftToDispatch(), QStringLiteral("0.00"));
    }

    // Follows one input through an amount too high, a letter and an emptied field, checking each
    // time what is shown and what is left to dispatch.
    void invoiceAmountIsCappedWhileTyped() {
        QVERIFY(openPage());
        QVERIFY(giveAmountAndChoose(QStringLiteral("100"), 0, typeInput(0)));
        retype(QStringLiteral("70"));
        press(Qt::Key_Return);
        QTRY_COMPARE(focused(), invoiceInput(0));
        // "9" is below the 40.00 due on A and stays; the "0" makes it 90, which is cut to what is
        // due even though 70 is available. The cap is written as "40.0", unlike the two decimals
        // F4 writes.
        retype(QStringLiteral("90"));
        QCOMPARE(invoiceInput(0)->text(), QStringLiteral("40.0")); // what remains due on A
        QCOMPARE(page->invoicesList()->rowWidget(0)->statusIcon()->text(),
                 DetailledPaymentInvoiceRow::iconForStatus(PaymentStatus::waiting));
        retype(QStringLiteral("x"));
        QCOMPARE(page->invoicesList()->rowWidget(0)->messageLabel()->text(), DetailledPaymentController::invalidValueMessage);
        // Enter on an invalid value repeats the row's message at the level of the window.
        press(Qt::Key_Return);
        QTRY_COMPARE(shownText(*m_main), DetailledPaymentController::invalidValueMessage);
        // An invalid text counts for nothing, so the 40 laid on A a moment ago goes back and the
        // full 70.00 is left.
        QCOMPARE(payment().valueLeftToDispatch(), QStringLiteral("70.00"));
        // Removing the "x" empties the field, which then goes back to "0.00" rather than staying
        // blank.
        press(Qt::Key_Backspace);
        QCOMPARE(invoiceInput(0)->text(), QStringLiteral("0.00"));
    }

    // A "0" typed stays, so that cents can be typed; an amount below zero is refused at the input.
    void centsAndNegativesTypedOnAnInvoice_data() {
        // "shown" is the text expected in the input after typing and "left" what remains of the 70
        // to dispatch: 70.00 less 0.10 is 69.90 with a point or a comma, while a refused -5 takes
        // nothing off.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("left");
        QTest::newRow("ten cents") << "0.10" << "0.10" << false << "69.90";
        QTest::newRow("ten cents with a comma") << "0,10" << "0,10" << false << "69.90";
        QTest::newRow("negative") << "-5" << "-5" << true << "70.00";
    }
    void centsAndNegativesTypedOnAnInvoice() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, refused);
        QFETCH(QString, left);
        QVERIFY(openPage());
        QVERIFY(giveAmountAndChoose(QStringLiteral("100"), 0, typeInput(0)));
        retype(QStringLiteral("70"));
        press(Qt::Key_Return);
        QTRY_COMPARE(focused(), invoiceInput(0));
        retype(typed);
        QCOMPARE(invoiceInput(0)->text(), shown);
        QCOMPARE(page->invoicesList()->rowWidget(0)->messageLabel()->text(),
                 refused ? DetailledPaymentController::invalidValueMessage : QString());
        QCOMPARE(payment().valueLeftToDispatch(), left);
        press(Qt::Key_F12);
        if (refused)
            QTRY_COMPARE(shownText(*m_main), DetailledPaymentController::invalidValueMessage);
        // Nothing may be posted in any of the three cases: either the value is refused or 69.90 is
        // still to be dispatched.
        QVERIFY(payments().isEmpty());
    }

    void leftToDispatchGoesOnCredit() {
        QVERIFY(openPage());
        QVERIFY(giveAmountAndChoose(QStringLiteral("60"), 0, typeInput(0)));
        retype(QStringLiteral("60"));
        press(Qt::Key_Return);
        QTRY_COMPARE(focused(), invoiceInput(0));
        // Passes over A, leaving it at zero, and lays 20 on B. That leaves 40 of the 60 without an
        // invoice, which makes F12 ask what to do.
        press(Qt::Key_Down);
        QTRY_COMPARE(focused(), invoiceInput(1));
        retype(QStringLiteral("20"));
        press(Qt::Key_Return);

        press(Qt::Key_F12);
        ValidateDetailledPaymentDialog* dialog = nullptr;
        // The dialog is assigned inside the condition so that each retry looks up the active modal
        // widget again.
        QTRY_VERIFY((dialog = qobject_cast<ValidateDetailledPaymentDialog*>(QApplication::activeModalWidget())));
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("leftToDispatchText"))->text(),
                 QStringLiteral("Il vous reste 40.00 € à imputer"));
        QTRY_VERIFY(dialog->creditButton()->hasFocus());
        KeyHelpers::press(*dialog, Qt::Key_Right);
        QTRY_VERIFY(dialog->cancelButton()->hasFocus());
        KeyHelpers::press(*dialog, Qt::Key_Left);
        QTRY_VERIFY(dialog->creditButton()->hasFocus());
        KeyHelpers::press(*dialog, Qt::Key_Return);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        // Taking the credit choice lays the 40.00 left on A, the first invoice with that much due,
        // and closes the dialog. It sends nothing by itself, so a second F12 is needed.
        QCOMPARE(invoiceInput(0)->text(), QStringLiteral("40.00"));
        QCOMPARE(payment().valueLeftToDispatch(), QStringLiteral("0.00"));
        QVERIFY(payments().isEmpty());

        press(Qt::Key_F12);
        QTRY_COMPARE(payments().size(), 1);
        // The lines follow the order of the invoices in the list, not the order of entry: A comes
        // first although B was filled before it.
        QCOMPARE(compact(payments().front().body),
                 QStringLiteral(R"({"clientId":7,"paymentLines":[%1,%2]})")
                     .arg(line(1, "40.00", "10", "null"), line(1, "20", "11", "null")));
    }

    // Pays the whole amount given on the first invoice, ready to be sent with F12.
    void prepareSingleTurn() {
        // The 30 given is also the whole cash turn and fits within the 40 due on A, so after F4
        // nothing is left to dispatch and a single F12 posts the payment.
        QVERIFY(openPage());
        QVERIFY(giveAmountAndChoose(QStringLiteral("30"), 0, typeInput(0)));
        retype(QStringLiteral("30"));
        press(Qt::Key_Return);
        QTRY_COMPARE(focused(), invoiceInput(0));
        press(Qt::Key_F4);
    }

    // On the smallest window, the four buttons and the unpaid invoices all stay in the window,
    // the buttons' labels whole.
    void theActionBarStaysWholeOnTheSmallestWindow() {
        prepareSingleTurn();
        m_main->window.resize(1024, 700);
        // A resize may be applied later by the platform, so the size is waited for; the rectangle
        // copied next would otherwise be that of the old window.
        QTRY_COMPARE(m_main->window.size(), QSize(1024, 700));
        const QRect window = m_main->window.rect();
        // Turns the widget's top left corner into window coordinates, then asks for its whole
        // rectangle to lie inside the window, so a widget partly cut off fails.
        const auto inWindow = [window](const QWidget& widget) {
            return window.contains(QRect(widget.mapTo(widget.window(), QPoint(0, 0)), widget.size()));
        };
        const QList<ActionButton*> buttons = page->actionList()->findChildren<ActionButton*>();
        // The exact count keeps the loop from passing on a shorter list of buttons.
        QCOMPARE(buttons.size(), 4);
        for (const ActionButton* button : buttons) {
            QTRY_VERIFY2(button->isVisible() && inWindow(*button), qPrintable(button->text()));
            // A button narrower than its size hint would have to cut its label, even while lying
            // wholly inside the window.
            QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->text()));
        }
        QVERIFY(inWindow(*invoiceInput(0)));
    }

    // The columns of each header and of its rows line up, whatever the texts, and from 1366
    // pixels on every text of a row is drawn whole (a long invoice number in the narrow first
    // column among them; at 1024 pixels its 7 % of the width is too narrow even at 9 pixels).
    void columnsLineUp_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("textsWhole");
        QTest::newRow("1024 x 700") << QSize(1024, 700) << false;
        QTest::newRow("1366 x 768") << QSize(1366, 768) << true;
        QTest::newRow("1920 x 1080") << QSize(1920, 1080) << true;
    }
    void columnsLineUp() {
        QFETCH(QSize, size);
        QFETCH(bool, textsWhole);
        // A pending invoice is added so that both headers, pending and unpaid, have a row to be
        // compared with.
        m_main->registry.get<ClientController>().setInvoicePendingId(31);
        m_backOffice->answer("GET", pendingPath, 200, body(pendingJson()));
        QVERIFY(openPage(Json::array({invoiceJson(10, "FA2026-000003", "1234.56", "1234.56"),
                                      invoiceJson(11, "FA2026-000004", "80.00", "80.00")})));
        QTRY_VERIFY(page->invoicesList()->pendingRow());
        m_main->window.resize(size);
        QTRY_COMPARE(m_main->window.size(), size);
        // Runs the layout requests still queued after the resize, so that the positions read below
        // are final.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // Headers and rows have different parents, so their cells can be compared only in the
        // window's coordinates.
        const auto left = [](const QWidget& cell) { return cell.mapTo(cell.window(), QPoint(0, 0)).x(); };
        const auto columns = [](const QWidget& row) {
            QList<QWidget*> cells;
            // Layout items that hold no widget, such as spacing, are skipped, so an index in the
            // result is a column number.
            for (int i = 0; i < row.layout()->count(); ++i)
                if (QWidget* cell = row.layout()->itemAt(i)->widget())
                    cells << cell;
            return cells;
        };
        const auto* header = page->invoicesList()->findChild<QWidget*>(QStringLiteral("unpaidHeader"));
        const auto* pendingHeader = page->invoicesList()->findChild<QWidget*>(QStringLiteral("pendingHeader"));
        QVERIFY(header && pendingHeader);
        std::vector<std::pair<const QWidget*, const QWidget*>> rowsUnderHeaders{
            {pendingHeader, page->invoicesList()->pendingRow()}};
        // Stops at the first row without a widget, thereby taking in the rows the list has made
        // from the top down.
        for (int i = 0; const DetailledPaymentInvoiceRow* row = page->invoicesList()->rowWidget(i); ++i)
            rowsUnderHeaders.emplace_back(header, row);
        for (const auto& [rowHeader, row] : rowsUnderHeaders) {
            const QList<QWidget*> titles = columns(*rowHeader);
            const QList<QWidget*> cells = columns(*row);
            // Both counts are checked before the loop indexes the lists by column.
            QCOMPARE(titles.size(), DetailledPaymentColumns::count);
            QCOMPARE(cells.size(), DetailledPaymentColumns::count);
            for (int column = 0; column < DetailledPaymentColumns::count; ++column) {
                QCOMPARE(left(*cells[column]), left(*titles[column]));
                // The last column is compared by its left edge alone; for the others the width has
                // to match as well.
                if (column < DetailledPaymentColumns::count - 1)
                    QCOMPARE(cells[column]->width(), titles[column]->width());
                // Cells of another kind, such as an input, are left out. The text is measured in
                // the font actually shown, which can be smaller than the label's usual one, and
                // compared with the room it has.
                if (const auto* text = qobject_cast<const ShrinkingLabel*>(cells[column]); text && textsWhole) {
                    QVERIFY2(QFontMetrics(text->shownFont()).horizontalAdvance(text->text()) <= text->textRoom(),
                             qPrintable(text->text()));
                }
            }
        }
    }

    // A refusal by the server shows its "detail" text, stays on the page and keeps the amounts, so
    // F12 alone is enough to try again.
    void failedSubmissionIsSentAgainAsItWas() {
        prepareSingleTurn();
        m_backOffice->answer("POST", PaymentFixture::paymentPath, 500, R"({"detail": "Caisse fermée"})");
        press(Qt::Key_F12);
        QTRY_COMPARE(shownText(*m_main), QStringLiteral("Exception: Caisse fermée"));
        QCOMPARE(m_main->home().currentPage(), static_cast<QWidget*>(page));
        QCOMPARE(invoiceInput(0)->text(), QStringLiteral("30.00"));

        m_backOffice->answer("POST", PaymentFixture::paymentPath, 200, paymentAnswer);
        press(Qt::Key_F12);
        QTRY_COMPARE(payments().size(), 2);
        // The raw bytes are compared, not the parsed content: the second request must repeat the
        // first exactly.
        QCOMPARE(payments()[1].body, payments()[0].body);
        QVERIFY(!payments()[1].header("Idempotency-Key").isEmpty());
        QCOMPARE(compact(payments()[1].body),
                 QStringLiteral(R"({"clientId":7,"paymentLines":[%1]})").arg(line(1, "30.00", "10", "null")));
        QTRY_COMPARE(m_main->home().currentPage(), static_cast<QWidget*>(m_main->home().scaffold()));
    }

    void f12WhileTheServerWaitsSendsOnce() {
        prepareSingleTurn();
        // The back office takes requests but keeps its answers back until releaseHeld, which holds
        // the page in the middle of a payment.
        m_backOffice->holdAnswers();
        press(Qt::Key_F12);
        // Waits until the first request has arrived, so the next two presses of F12 surely fall
        // while it is under way.
        QTRY_COMPARE(m_backOffice->heldCount(), 1);
        press(Qt::Key_F12);
        press(Qt::Key_F12);
        m_backOffice->releaseHeld();
        QTRY_COMPARE(shownText(*m_main), DetailledPaymentPage::paidText);
        QCOMPARE(payments().size(), 1);
    }

    // F2 while the payment waits for the server: the screen stays until the answer, which is
    // shown, and the progress bar goes off with it.
    void f2WhileThePaymentWaitsDoesNothing() {
        prepareSingleTurn();
        m_backOffice->holdAnswers();
        press(Qt::Key_F12);
        QTRY_COMPARE(m_backOffice->heldCount(), 1);
        QVERIFY(m_main->registry.get<AppController>().loading());
        // Pressed while the payment is loading, F2 must not leave the page, whereas in
        // f2LeavesWithoutSending it does.
        press(Qt::Key_F2);
        QCOMPARE(m_main->home().currentPage(), static_cast<QWidget*>(page));
        m_backOffice->releaseHeld();
        QTRY_COMPARE(shownText(*m_main), DetailledPaymentPage::paidText);
        QTRY_COMPARE(m_main->home().currentPage(), static_cast<QWidget*>(m_main->home().scaffold()));
        QCOMPARE(payments().size(), 1);
        QTRY_VERIFY(!m_main->registry.get<AppController>().loading());
        QVERIFY(m_main->home().scaffold()->findChild<QProgressBar*>(QStringLiteral("loadingBar"))->isHidden());
    }

    // The picker closed with Escape leaves a way on: F12 opens it again.
    void f12OpensThePickerAgainAfterEscape() {
        QVERIFY(openPage());
        KeyHelpers::typeText(*page, QStringLiteral("100"));
        press(Qt::Key_Return);
        PaymentMethodDialog* dialog = picker();
        QVERIFY(dialog);
        // Escape closes the picker without a choice and the amount given stays, which is why the
        // later call passes an empty text.
        KeyHelpers::press(*dialog, Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        press(Qt::Key_F12);
        QVERIFY(giveAmountAndChoose(QString(), 1, typeInput(1)));
        QCOMPARE(payment().currentPaymentType()->id, 2);
    }

    // A failed fetch of the payment types is shown, and F12 asks again.
    void failedPickerFetchCanBeRetried() {
        QVERIFY(openPage());
        // Replaces the answer after openPage has already fetched the types once, so the failure
        // falls on the fetch made when the picker is asked for.
        m_backOffice->answer("GET", PaymentFixture::paymentTypesPath, 500, R"({"detail": "Base indisponible"})");
        KeyHelpers::typeText(*page, QStringLiteral("100"));
        press(Qt::Key_Return);
        QTRY_COMPARE(shownText(*m_main), QStringLiteral("Exception: Base indisponible"));
        // F12 is pressed only after loading has ended, so that it counts as a new try and not as a
        // key hit during the failed one.
        QTRY_VERIFY(!m_main->registry.get<AppController>().loading());
        m_backOffice->answer("GET", PaymentFixture::paymentTypesPath, 200, body(cashAndCard));
        press(Qt::Key_F12);
        QVERIFY(giveAmountAndChoose(QString(), 0, typeInput(0)));
    }

    // F4 in the pending invoice's input fills the pending invoice, not the first unpaid one.
    void f4OnThePendingInvoice() {
        startCashTurnOnInvoiceAndPending();
        if (QTest::currentTestFailed())
            return;
        // 25 of the 50 goes on the unpaid invoice. The pending one has 30.00 due but only 25 is
        // left, so F4 writes 25.00 there, and the "25" typed above keeps its form, untouched by
        // F4.
        retype(QStringLiteral("25"));
        press(Qt::Key_Down);
        QLineEdit* pendingInput = page->invoicesList()->pendingRow()->input();
        QTRY_COMPARE(focused(), pendingInput);
        press(Qt::Key_F4);
        QCOMPARE(pendingInput->text(), QStringLiteral("25.00"));
        QCOMPARE(invoiceInput(0)->text(), QStringLiteral("25"));
        QCOMPARE(payment().valueLeftToDispatch(), QStringLiteral("0.00"));
    }

    // The answer of a payment is lost; the cashier starts again with another amount: the next
    // F12 first sends the lost payment again, as it was, under the same key.
    void aLostAnswerIsSettledBeforeAnotherPayment() {
        prepareSingleTurn();
        // The connection is cut instead of answered: the page cannot know whether the payment was
        // recorded, and says so with the unknown outcome text.
        m_backOffice->answer("POST", PaymentFixture::paymentPath, ScriptedAnswer::cut());
        press(Qt::Key_F12);
        QTRY_COMPARE(shownText(*m_main), QStringLiteral("Exception: ") + HttpTransport::unknownOutcomeText);
        QTRY_VERIFY(!m_main->registry.get<AppController>().loading());

        // F1 starts the entry again from the amount given, but the unsettled payment is still
        // remembered.
        press(Qt::Key_F1);
        QTRY_COMPARE(focused(), paidAmount());
        QVERIFY(giveAmountAndChoose(QStringLiteral("20"), 0, typeInput(0)));
        retype(QStringLiteral("20"));
        press(Qt::Key_Return);
        QTRY_COMPARE(focused(), invoiceInput(0));
        press(Qt::Key_F4);
        m_backOffice->answer("POST", PaymentFixture::paymentPath, 200, paymentAnswer);
        press(Qt::Key_F12);
        QTRY_COMPARE(payments().size(), 2);
        // The second request carries the first payment of 30.00, not the 20 just entered, and the
        // same Idempotency-Key, by which a server can recognise a repeat and avoid recording it
        // twice.
        QCOMPARE(payments()[1].body, payments()[0].body);
        QCOMPARE(payments()[1].header("Idempotency-Key"), payments()[0].header("Idempotency-Key"));
        QTRY_COMPARE(m_main->home().currentPage(), static_cast<QWidget*>(m_main->home().scaffold()));
    }

    void f2LeavesWithoutSending() {
        prepareSingleTurn();
        press(Qt::Key_F2);
        QTRY_COMPARE(m_main->home().currentPage(), static_cast<QWidget*>(m_main->home().scaffold()));
        QCOMPARE(shownText(*m_main), DetailledPaymentPage::abandonedText);
        QVERIFY(payments().isEmpty());
        // The buffer is looked up in the controller by invoice id, not through a row of the page
        // just left.
        QCOMPARE(payment().invoiceInput(10)->buffer->text(), QStringLiteral("30.00")); // kept until a reset
    }

    // After F1 the rows take focus handles again: Enter, Down and F4 still follow the focus.
    void restartKeepsTheKeyboardWorking() {
        QVERIFY(openPage());
        QVERIFY(giveAmountAndChoose(QStringLiteral("100"), 0, typeInput(0)));
        retype(QStringLiteral("60"));
        press(Qt::Key_Return);
        QTRY_COMPARE(focused(), invoiceInput(0));
        // Left without Enter, so that the restart also has a half-finished amount to clear.
        retype(QStringLiteral("5"));

        press(Qt::Key_F1);
        QTRY_COMPARE(focused(), paidAmount());
        QCOMPARE(paidAmount()->text(), QString());
        QCOMPARE(invoiceInput(0)->text(), QStringLiteral("0.00"));
        QCOMPARE(page->invoicesList()->rowWidget(0)->statusIcon()->text(),
                 DetailledPaymentInvoiceRow::iconForStatus(PaymentStatus::ok));
        QCOMPARE(typeInput(0)->text(), QStringLiteral("0.00"));

        QVERIFY(giveAmountAndChoose(QStringLiteral("50"), 1, typeInput(1))); // every type offered again
        retype(QStringLiteral("50"));
        press(Qt::Key_Return);
        QTRY_COMPARE(focused(), invoiceInput(0));
        // Moves to B before F4, so that filling A instead would show. B has 80 due and takes the
        // whole 50.
        press(Qt::Key_Down);
        QTRY_COMPARE(focused(), invoiceInput(1));
        press(Qt::Key_F4);
        QCOMPARE(invoiceInput(1)->text(), QStringLiteral("50.00"));
        QCOMPARE(invoiceInput(0)->text(), QStringLiteral("0.00"));
    }

    void pendingInvoiceReachedByKeyboard() {
        startCashTurnOnInvoiceAndPending();
        if (QTest::currentTestFailed())
            return;
        // F4 lays 40.00 on the unpaid invoice, which leaves 10 of the 50 for the pending one.
        press(Qt::Key_F4);
        press(Qt::Key_Down);
        QLineEdit* pendingInput = page->invoicesList()->pendingRow()->input();
        QTRY_COMPARE(focused(), pendingInput);
        retype(QStringLiteral("10"));
        // Up and Down cross between the two lists in both directions, and the 10 typed must
        // survive the trip: Enter then shows 30.00 less 10, that is 20.00.
        press(Qt::Key_Up);
        QTRY_COMPARE(focused(), invoiceInput(0));
        press(Qt::Key_Down);
        QTRY_COMPARE(focused(), pendingInput);
        press(Qt::Key_Return);
        QCOMPARE(page->invoicesList()->pendingRow()->remainingLabel()->text(), QStringLiteral("20.00 €"));
        // The pending row is the last one, so Enter takes the focus round to the first invoice.
        QTRY_COMPARE(focused(), invoiceInput(0));
        press(Qt::Key_F12);
        QTRY_COMPARE(payments().size(), 1);
        // A line names its invoice by one id and sets the other to null: 10 as invoiceId for the
        // unpaid invoice, 31 as invoicePendingId for the pending one.
        QCOMPARE(compact(payments().front().body),
                 QStringLiteral(R"({"clientId":7,"paymentLines":[%1,%2]})")
                     .arg(line(1, "40.00", "10", "null"), line(1, "10", "null", "31")));
    }

    // A client owing 2,000 invoices: the list makes rows for its view only and hands them on as
    // the focus walks down past the view; each row shows its own invoice, its amount goes to that
    // invoice, and the row holding the focus keeps its invoice while the list scrolls away.
    void aLongListShowsEachInvoiceInTheRowsOfItsView() {
        Json many = Json::array();
        // Ids start at 100, so the invoice in row i has id 100 + i, which the later buffer lookups
        // rely on. The amounts are all alike; the number "FA" followed by i tells the rows apart.
        for (int i = 0; i < 2000; ++i)
            many.push_back(invoiceJson(100 + i, qPrintable(QStringLiteral("FA%1").arg(i)), "50.00", "40.00"));
        QVERIFY(openPage(many));
        InvoicesToImpactList& list = *page->invoicesList();
        // The number depends on the window's height, so it is measured rather than fixed. The
        // bounds on the next line show that rows were made for the view and not for all 2,000
        // invoices.
        const int rowsOfTheView = list.shownRowCount();
        QVERIFY2(rowsOfTheView > 2 && rowsOfTheView < 30, qPrintable(QString::number(rowsOfTheView)));
        QVERIFY(giveAmountAndChoose(QStringLiteral("100"), 0, typeInput(0)));
        retype(QStringLiteral("60"));
        press(Qt::Key_Return);
        QTRY_COMPARE(focused(), invoiceInput(0));

        // Five rows past the first view is far enough for row 0 to have given up its widget, which
        // is checked below.
        const int target = rowsOfTheView + 5;
        for (int i = 0; i < target; ++i)
            press(Qt::Key_Down);
        // The input is tested for null first; with no row and no focus, two null pointers would
        // compare equal.
        QTRY_VERIFY(invoiceInput(target) && focused() == invoiceInput(target));
        QCOMPARE(list.rowWidget(target)->cellText(0), QStringLiteral("FA%1").arg(target));
        QVERIFY(!list.rowWidget(0));
        // Between two rows the view shows parts of one more, with a row ready beyond each edge.
        QVERIFY2(list.shownRowCount() <= rowsOfTheView + 2,
                 qPrintable(QStringLiteral("%1 rows, %2 at the top").arg(list.shownRowCount()).arg(rowsOfTheView)));
        // Entering 5 takes the 40.00 due to 35.00, both in the controller's invoice and in the
        // row, and Enter moves the focus to the next invoice.
        retype(QStringLiteral("5"));
        press(Qt::Key_Return);
        QCOMPARE(payment().unpaidInvoices()[std::size_t(target)].newRemainingAmount, QStringLiteral("35.00"));
        QCOMPARE(list.rowWidget(target)->remainingLabel()->text(), QStringLiteral("35.00 €"));
        QTRY_COMPARE(focused(), invoiceInput(target + 1));

        // Back to the top: the first rows show the first invoices again, with their own amounts;
        // the focused row stays with its invoice, out of view.
        QScrollBar& scrollBar = *list.findChild<QScrollArea*>()->verticalScrollBar();
        scrollBar.setValue(0);
        QCOMPARE(list.rowWidget(0)->cellText(0), QStringLiteral("FA0"));
        QCOMPARE(invoiceInput(0)->text(), payment().invoiceInput(100)->buffer->text());
        QCOMPARE(list.rowWidget(0)->remainingLabel()->text(), QStringLiteral("40.00 €"));
        // Though scrolled out of view, this row still has its widget because it holds the focus;
        // handing it to another invoice would send the next keys to the wrong amount.
        QVERIFY(invoiceInput(target + 1));
        QCOMPARE(focused(), invoiceInput(target + 1));
        // Scrolls to the other end as well, so the focused row is tested with the view above it
        // and then below it.
        scrollBar.setValue(scrollBar.maximum());
        QCOMPARE(list.rowWidget(1999)->cellText(0), QStringLiteral("FA1999"));
        QCOMPARE(focused(), invoiceInput(target + 1));
        // Up from the focused invoice scrolls back to it.
        press(Qt::Key_Up);
        QTRY_COMPARE(focused(), invoiceInput(target));
        QCOMPARE(invoiceInput(target)->text(), payment().invoiceInput(100 + target)->buffer->text());
    }

    void nothingToPayShowsItTwice() {
        QVERIFY(openPage(Json::array()));
        // Finds a label by its object name and asks that it be visible with the expected text; a
        // label that is not there counts as not shown.
        const auto shown = [this](const char* name) {
            const auto* label = page->findChild<QLabel*>(QString::fromLatin1(name));
            return label && label->isVisible() && label->text() == InvoicesToImpactList::noInvoiceText;
        };
        // This check is retried because, with no invoices expected, the counts openPage compares
        // can match at zero before the answer has come.
        QTRY_VERIFY(shown("noPendingInvoice"));
        QVERIFY(shown("noUnpaidInvoice"));
    }

    // Each status icon is drawn, not shown as an empty box: its characters are in the row's
    // font (the usual fonts of a cash desk have no hourglass) and its images are there.
    void statusIconsCanBeDrawn_data() {
        // The status travels as an int, which Qt's test tables handle without registering the
        // enum, and is cast back in the test.
        QTest::addColumn<int>("status");
        QTest::newRow("ok") << int(PaymentStatus::ok);
        QTest::newRow("waiting") << int(PaymentStatus::waiting);
        QTest::newRow("error") << int(PaymentStatus::error);
    }
    void statusIconsCanBeDrawn() {
        QFETCH(int, status);
        QTextDocument icon;
        // The icon is rich text, so a text document parses it and lets its characters and images
        // be checked apart.
        icon.setHtml(DetailledPaymentInvoiceRow::iconForStatus(PaymentStatus(status)));
        const QFontMetrics metrics(DetailledPaymentInvoiceRow({}).statusIcon()->font());
        // Whole code points are used, so a symbol outside the 16-bit range is tested as one
        // character and not as two surrogate halves.
        for (const char32_t character : icon.toPlainText().toUcs4()) {
            // This character marks the place of an image in the plain text; it has no glyph to
            // look for, and the image is checked in the next loop.
            if (character != QChar::ObjectReplacementCharacter)
                QVERIFY2(metrics.inFontUcs4(character), qPrintable(QString::number(character, 16)));
        }
        for (QTextBlock block = icon.begin(); block.isValid(); block = block.next()) {
            for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
                const QTextImageFormat image = fragment.fragment().charFormat().toImageFormat();
                // Text fragments give an invalid image format and are passed over. For an image,
                // loading it by name shows that it is really there, as a null QImage means it
                // could not be read.
                if (image.isValid())
                    QVERIFY2(!QImage(image.name()).isNull(), qPrintable(image.name()));
            }
        }
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the code moc generates for it is included
// after it, where the class is complete.
KORVELL_TEST_MAIN(DetailledPaymentPageTest)
#include "tst_detailled_payment_page.moc"
