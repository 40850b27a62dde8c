/*
 * Drives the immediate payment dialog with keys and clicks against a scripted back office, and
 * checks what the cashier sees, what the controllers hold and which bytes are sent. The usual path
 * fills the invoice entry, opens the dialog for a document, waits for its payment types, types
 * amounts and submits, then compares the recorded requests. The dialog, the flow and the
 * controllers share state through one registry, so a test can act on the dialog and read the
 * result in a controller. Answers must be scripted or held before the action that sends the
 * request. Since answers arrive through the event loop, the checks that depend on them wait
 * instead of comparing at once.
 */
#include "api/http_transport.h"
#include "app/main_app.h"
#include "components/dialogs/immediate_payment_dialog.h"
#include "components/dialogs/payment_choice_dialog.h"
#include "components/inputs/immediate_payment_method.h"
#include "components/inputs/solde_checkbox.h"
#include "components/texts/payment_confirmation.h"
#include "controllers/app_controller.h"
#include "controllers/client_controller.h"
#include "controllers/immediate_payment_flow.h"
#include "controllers/payment_controller.h"
#include "controllers/table_controller.h"
#include "gui/screen_services/payment_dialogs_service.h"
#include "pages/home_page.h"
#include "support/back_office_test.h"
#include "support/fake_back_office.h"
#include "support/key_helpers.h"
#include "support/override_question.h"
#include "support/payment_fixture.h"
#include "support/test_main.h"
#include "ui_kit/snack_bar.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace PaymentFixture;

namespace {

// The order of this list fixes the row numbers used throughout: row 0 is id 1, row 1 is id 2 and
// row 2 is id 3. Reordering or shortening it changes the payment_method_id expected in the request
// bodies and the limits of the Up and Down keys.
const QByteArray paymentTypesBody =
    R"([{"id": 1, "label": "Espèces"}, {"id": 2, "label": "Carte Bancaire"}, {"id": 3, "label": "Chèque"}])";

// Null when no modal widget is active and also when the active one is of another kind, since the
// cast fails. Waiting for it to be non-null is therefore how a test learns that the dialog is in
// front.
ImmediatePaymentDialog* openDialog() {
    return qobject_cast<ImmediatePaymentDialog*>(QApplication::activeModalWidget());
}

// The recorded payment as the server would answer it, with `changes` replacing or adding members
// by name. The defaults make 50.00 in cash and 30.00 by card with a null check, and the
// confirmation is expected to add these up to 80.0 €.
QByteArray paymentBody(const Json& changes = Json::object()) {
    Json payment = Json{{"id", 300},        {"client_id", 7},   {"code", "RG300"},     {"payment_date", "12/03/2025"},
                        {"cash", "50.00"},  {"check", nullptr}, {"card", "30.00"},     {"remaining_amount", "0.00"},
                        {"cash_overflow", "35.00"}};
    for (const auto& [member, value] : changes.items())
        payment[member] = value;
    return body(payment);
}

} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data fills the table
// for the slot of the same name, which then runs once per row. The helpers stay outside the slots
// section so that they are not run as tests.
class TestImmediatePayment : public MainWindowTest {
    Q_OBJECT
public:
    TestImmediatePayment() : MainWindowTest(Start::InvoiceEntry) {}

private:
    // The answers for the ordinary case: the saved invoice becomes pending invoice 41 with 45.00
    // due, the types load and the payment is accepted. A test that needs another outcome scripts
    // the same method and path again before its request leaves.
    void scriptBackOffice() override {
        m_backOffice->answer("POST", pendingCreatePath, 201, body(pendingJson(41, QStringLiteral("45.00"))));
        m_backOffice->answer("GET", paymentTypesPath, 200, paymentTypesBody);
        m_backOffice->answer("POST", paymentPath, 201, paymentBody());
    }

    // These accessors return references into the running application's own registry, so a test
    // reads the very objects the dialog changes.
    ControllerRegistry& registry() { return m_main->registry; }
    PaymentController& payments() { return registry().get<PaymentController>(); }
    ImmediatePaymentFlow& flow() { return registry().get<ImmediatePaymentFlow>(); }

    // The dialog must own a SnackBar among its children, as the result of the search is
    // dereferenced directly.
    static SnackBar& barOf(ImmediatePaymentDialog& dialog) { return *dialog.findChild<SnackBar*>(); }
    // Gives an empty string when no message is showing, so comparing with an empty string checks
    // that the bar is silent.
    static QString shownIn(ImmediatePaymentDialog& dialog) {
        const auto& current = barOf(dialog).current();
        return current ? current->text : QString();
    }
    // `row` counts from 0 in the order the types were listed. The payment methods must already be
    // shown and the row must exist, because neither is checked here.
    static QLineEdit* amountInput(ImmediatePaymentDialog& dialog, int row) {
        return dialog.paymentMethods()->rows()[std::size_t(row)].amount;
    }
    // Looks at the amount inputs alone: -1 also covers the focus being on a row's checkbox or on a
    // button.
    static int focusedRow(ImmediatePaymentDialog& dialog) {
        const auto& rows = dialog.paymentMethods()->rows();
        for (std::size_t row = 0; row < rows.size(); ++row) {
            if (rows[row].amount->hasFocus())
                return int(row);
        }
        return -1;
    }

    // The dialog opened over the main window for `document`, its types shown and the first
    // amount input focused.
    ImmediatePaymentDialog* openFor(const DocumentToPay& document) {
        // Showing the dialog does not block until it closes, so the test goes on and can drive it.
        // The wait runs the event loop, which lets the answer with the payment types come in and
        // the rows be built.
        PaymentDialogsService(registry()).showImmediatePaymentDialog(&m_main->home(), document);
        if (!QTest::qWaitFor([] { return openDialog() && openDialog()->paymentMethods(); }))
            return nullptr;
        ImmediatePaymentDialog* dialog = openDialog();
        // Keys typed before the first input has the focus could miss it, hence the second wait. A
        // timeout gives null because QVERIFY returns without a value and cannot be used in a
        // function that returns a pointer, so callers verify the result before touching it.
        return QTest::qWaitFor([dialog] { return focusedRow(*dialog) == 0; }) ? dialog : nullptr;
    }
    // Builds a new object at each call, always for pending invoice 41. Two calls therefore
    // describe the same document by its id, which the test of a payment in doubt relies on when it
    // opens the dialog again.
    static DocumentToPay pendingDue(const QString& amountDue = QStringLiteral("45.00")) {
        return DocumentToPay{.invoice = {}, .pending = InvoicePending::fromJson(pendingJson(41, amountDue))};
    }
    // The invoice entry is filled before the dialog opens because a payment needs a selected
    // client: without one, submitting stops with an error. `balance` is the client's own balance,
    // `amountDue` what the document asks for.
    ImmediatePaymentDialog* openForPending(const QString& balance = QStringLiteral("0.00"),
                                           const QString& amountDue = QStringLiteral("45.00")) {
        fillInvoiceEntry(registry(), client(false, balance));
        return openFor(pendingDue(amountDue));
    }
    // Types `amounts` into the first rows, one per row, then focuses the next row.
    void typeIntoRows(ImmediatePaymentDialog& dialog, const QStringList& amounts) {
        // Down does not move past the last row, so after three amounts the focus stays on row 2
        // instead of reaching a next one.
        for (const QString& amount : amounts) {
            KeyHelpers::typeText(dialog, amount);
            press(dialog, Qt::Key_Down);
        }
    }
    // Reads the amount as a JSON string, so an amount sent as a number would throw here instead of
    // being converted. `line` must be an existing payment line, counted from 0 in the order sent.
    static QByteArray sentAmountOf(const RecordedRequest& request, std::size_t line) {
        const Json body = Json::parse(request.body.toStdString());
        return QByteArray::fromStdString(body["paymentLines"][line]["payment_amount"].get<std::string>());
    }

    void press(ImmediatePaymentDialog& dialog, Qt::Key key) { KeyHelpers::press(dialog, key); }

private Q_SLOTS:
    // A whole sale from the keyboard: F12 saves, Enter on "Règlement immédiat" opens the
    // payment, 50 on the card and 30 in cash go out as one payment, in the order they were
    // typed, the amounts as typed.
    void twoTypesGoOutAsOnePaymentInFirstUseOrder() {
        fillInvoiceEntry(registry(), client(false));
        // This F12 belongs to the home page and saves the invoice. The scripted answer gives it id
        // 41 and 45.00 due, which come back below as the amount label and as invoicePendingId in
        // the payment.
        KeyHelpers::press(m_main->home(), Qt::Key_F12);
        QTRY_VERIFY(qobject_cast<PaymentChoiceDialog*>(QApplication::activeModalWidget()));
        auto* choice = qobject_cast<PaymentChoiceDialog*>(QApplication::activeModalWidget());
        QTRY_VERIFY(choice->immediateButton()->hasFocus());
        KeyHelpers::press(*choice, Qt::Key_Return);
        // The dialog is reached through the choice dialog here and not through openFor, so the
        // same two waits, for the rows and then for the focus, are done by hand.
        QTRY_VERIFY(openDialog() && openDialog()->paymentMethods());
        ImmediatePaymentDialog& dialog = *openDialog();
        QTRY_COMPARE(focusedRow(dialog), 0);
        QCOMPARE(dialog.amountDueLabel()->text(), QStringLiteral("45.00 €"));

        // The card row is filled first and the cash row second, the reverse of the order on
        // screen. Only so can the request show whether its lines follow the typing or the rows.
        press(dialog, Qt::Key_Down);
        QTRY_COMPARE(focusedRow(dialog), 1);
        KeyHelpers::typeText(dialog, QStringLiteral("50.00"));
        press(dialog, Qt::Key_Up);
        QTRY_COMPARE(focusedRow(dialog), 0);
        KeyHelpers::typeText(dialog, QStringLiteral("30"));
        QVERIFY(dialog.paymentMethods()->rows()[0].used->isChecked());
        QVERIFY(dialog.paymentMethods()->rows()[1].used->isChecked());
        QVERIFY(!dialog.paymentMethods()->rows()[2].used->isChecked());
        // 50.00 and 30 make 80 against 45.00 due. Paying more than is due is accepted and sent
        // unchanged, and the 35.00 too much matches the cash_overflow of the scripted answer.
        press(dialog, Qt::Key_F12);

        QTRY_VERIFY(dialog.findChild<PaymentConfirmation*>()->isVisible());
        const QList<RecordedRequest> sent = m_backOffice->requestsTo("POST", paymentPath);
        QCOMPARE(sent.size(), 1);
        // The whole body is compared byte for byte, so the order of the members, the explicit null
        // and the amounts as strings are all fixed. "50.00" keeps its zeros and "30" gains none.
        QCOMPARE(sent.front().body,
                 QByteArray(R"({"clientId":7,"paymentLines":[)"
                            R"({"invoicePendingId":41,"invoiceId":null,"payment_method_id":2,"payment_amount":"50.00"},)"
                            R"({"invoicePendingId":41,"invoiceId":null,"payment_method_id":1,"payment_amount":"30"}]})"));
        QVERIFY(!registry().get<AppController>().loading());
    }

    // The rows in the server's order with the names in lower case; Up and Down do not wrap.
    void rowsAndTheirKeys() {
        ImmediatePaymentDialog* dialog = openForPending();
        QVERIFY(dialog);
        QStringList names;
        for (const ImmediatePaymentMethod::Row& row : dialog->paymentMethods()->rows())
            names << row.name->text();
        QCOMPARE(names, (QStringList{QStringLiteral("espèces"), QStringLiteral("carte bancaire"),
                                     QStringLiteral("chèque")}));
        QCOMPARE(amountInput(*dialog, 0)->placeholderText(), QStringLiteral("0.00"));
        QCOMPARE(dialog->submitButton()->text(), QStringLiteral("Valider Paiement (F12)"));
        QVERIFY(dialog->maxAmountButton()->isVisible());
        press(*dialog, Qt::Key_Up);
        QCOMPARE(focusedRow(*dialog), 0);
        // One press more than there are rows below: the focus goes 0, 1, 2 and then stays on 2. If
        // the keys wrapped, the third press would bring it back to 0.
        for (int step = 0; step < 3; ++step)
            press(*dialog, Qt::Key_Down);
        QTRY_COMPARE(focusedRow(*dialog), 2);
    }

    // The order is type, amount, client, document. The rows prove it by failing several checks at
    // once: "zero" also lacks client and document but reports the amount, and "no client" also
    // lacks the document but reports the client.
    void theChecksRunInTheirOrder_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("erased");
        QTest::addColumn<bool>("withClient");
        QTest::addColumn<bool>("withDocument");
        QTest::addColumn<QString>("message");
        const QString chooseType = QStringLiteral("Exception: Veuillez choisir un mode de paiement !");
        const QString validAmount = QStringLiteral("Exception: Veuillez saisir un montant valide !");
        QTest::newRow("nothing typed") << QString() << false << true << true << chooseType;
        QTest::newRow("nothing typed, no client, no invoice") << QString() << false << false << false << chooseType;
        // Refused at the input, it says so again at F12 rather than asking for a type.
        QTest::newRow("never a number") << QStringLiteral("x50") << false << true << true << validAmount;
        // An erased amount takes its type out of use.
        QTest::newRow("typed then erased") << QStringLiteral("5") << true << true << true << chooseType;
        QTest::newRow("zero") << QStringLiteral("0") << false << false << false << validAmount;
        // At F12 a negative amount gets the same general message as one that is not a number. The
        // more precise wording about negative amounts appears under the input and is checked in
        // the next test.
        QTest::newRow("negative") << QStringLiteral("-3") << false << true << true << validAmount;
        QTest::newRow("no client") << QStringLiteral("10") << false << false << false
                                   << QStringLiteral("Exception: Veuillez sélectionner un client !");
        QTest::newRow("no invoice") << QStringLiteral("10") << false << true << false
                                    << QStringLiteral("Exception: Veuillez choisir une facture !");
    }
    void theChecksRunInTheirOrder() {
        QFETCH(QString, typed);
        QFETCH(bool, erased);
        QFETCH(bool, withClient);
        QFETCH(bool, withDocument);
        QFETCH(QString, message);
        // The client is selected directly, without filling the invoice entry, so that client and
        // document can be left out independently of each other.
        if (withClient)
            registry().get<ClientController>().selectClient(client(false));
        // Left as constructed, it names neither an invoice nor a pending invoice, which is what
        // the last check must catch.
        DocumentToPay document;
        if (withDocument)
            document.pending = InvoicePending::fromJson(pendingJson(41, QStringLiteral("45.00")));
        ImmediatePaymentDialog* dialog = openFor(document);
        QVERIFY(dialog);
        KeyHelpers::typeText(*dialog, typed);
        if (erased) {
            // One Backspace for each character typed, which leaves the input empty but still
            // focused.
            for (int key = 0; key < typed.size(); ++key)
                press(*dialog, Qt::Key_Backspace);
        }
        press(*dialog, Qt::Key_F12);
        QTRY_COMPARE(shownIn(*dialog), message);
        QCOMPARE(barOf(*dialog).current()->kind, SnackBar::Kind::Error);
        // A failed check must stop before anything is sent, leave no progress bar running, and
        // keep both the dialog and the text so that the cashier can correct it.
        QVERIFY(m_backOffice->requestsTo("POST", paymentPath).isEmpty());
        QVERIFY(!registry().get<AppController>().loading());
        QCOMPARE(openDialog(), dialog);
        QCOMPARE(amountInput(*dialog, 0)->text(), erased ? QString() : typed);
    }

    // An amount that is not a number, or is negative, is refused at its input: it says why
    // under it and the type is not put in use, until the amount is one.
    void aRefusedAmountIsSaidUnderItsInput_data() {
        // The refused texts are a leading letter, a second decimal point as in "1.2.", a third
        // decimal as in "1.234" and a minus sign. Only the last one has its own message.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString validAmount = QStringLiteral("Veuillez saisir un montant valide !");
        QTest::newRow("letters") << QStringLiteral("x5") << validAmount;
        QTest::newRow("two points") << QStringLiteral("1.2.") << validAmount;
        QTest::newRow("beyond the cent") << QStringLiteral("1.234") << validAmount;
        QTest::newRow("negative") << QStringLiteral("-3") << QStringLiteral("Le montant ne peut pas être négatif !");
    }
    void aRefusedAmountIsSaidUnderItsInput() {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        ImmediatePaymentDialog* dialog = openForPending();
        QVERIFY(dialog);
        // The label is looked up once and read again after the correction, so it has to stay the
        // same widget while the amount is edited.
        QLabel* notice = dialog->paymentMethods()->rows()[0].invalidAmount;
        KeyHelpers::typeText(*dialog, typed);
        QVERIFY(notice->isVisible());
        QCOMPARE(notice->text(), message);
        // The controller and the checkbox must agree: the refused amount is in neither. F12 still
        // reports the amount and not a missing type, so the refused text is taken into account
        // when submitting.
        QVERIFY(payments().usedPaymentTypes().empty());
        QVERIFY(!dialog->paymentMethods()->rows()[0].used->isChecked());
        press(*dialog, Qt::Key_F12);
        QTRY_COMPARE(shownIn(*dialog), QStringLiteral("Exception: Veuillez saisir un montant valide !"));
        QVERIFY(m_backOffice->requestsTo("POST", paymentPath).isEmpty());
        // Starts again from an empty input, then types an amount that is accepted. The notice must
        // go away and the type must come into use without the row being left.
        for (int key = 0; key < typed.size(); ++key)
            press(*dialog, Qt::Key_Backspace);
        KeyHelpers::typeText(*dialog, QStringLiteral("12.5"));
        QVERIFY(!notice->isVisible());
        QCOMPARE(payments().usedPaymentTypes().size(), std::size_t(1));
    }

    // A decimal comma, as French keypads type it, is a decimal point: the amount goes out with
    // a point, otherwise as typed.
    void amountsGoOutAsTypedWithADecimalPoint_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("sent");
        // The left column is what the keys type and the right one what the request must hold.
        // "0,5" becomes "0.5" and "30" stays "30": the separator is changed, but no decimals are
        // added.
        QTest::newRow("decimal comma") << QStringLiteral("117,90") << QByteArray("117.90");
        QTest::newRow("comma, one decimal") << QStringLiteral("0,5") << QByteArray("0.5");
        QTest::newRow("point") << QStringLiteral("50.00") << QByteArray("50.00");
        QTest::newRow("whole") << QStringLiteral("30") << QByteArray("30");
    }
    void amountsGoOutAsTypedWithADecimalPoint() {
        QFETCH(QString, typed);
        QFETCH(QByteArray, sent);
        ImmediatePaymentDialog* dialog = openForPending();
        QVERIFY(dialog);
        KeyHelpers::typeText(*dialog, typed);
        QVERIFY(!dialog->paymentMethods()->rows()[0].invalidAmount->isVisible());
        QVERIFY(dialog->paymentMethods()->rows()[0].used->isChecked());
        press(*dialog, Qt::Key_F12);
        // A confirmation is held once the server has answered, so from here on the request is sure
        // to have been recorded.
        QTRY_VERIFY(flow().confirmation());
        const QList<RecordedRequest> requests = m_backOffice->requestsTo("POST", paymentPath);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(sentAmountOf(requests.front(), 0), sent);
        // The conversion touches only what is sent: after "117,90" has gone out as "117.90", the
        // input still shows the comma.
        QCOMPARE(amountInput(*dialog, 0)->text(), typed);
    }

    // An amount erased takes its type out of use; the checkbox is reached with Tab from its
    // amount, and Space unticks it. What is left in use goes out.
    void anErasedAmountTakesItsTypeOutOfUse() {
        ImmediatePaymentDialog* dialog = openForPending();
        QVERIFY(dialog);
        const auto& rows = dialog->paymentMethods()->rows();
        typeIntoRows(*dialog, {QStringLiteral("5"), QStringLiteral("7"), QStringLiteral("8")});
        QCOMPARE(payments().usedPaymentTypes().size(), std::size_t(3));
        // The focus is on row 2, since the Down after the third amount had nowhere to go. The
        // presses lead to 1, then 0, and the last one changes nothing.
        press(*dialog, Qt::Key_Up);
        press(*dialog, Qt::Key_Up);
        press(*dialog, Qt::Key_Up);
        QTRY_COMPARE(focusedRow(*dialog), 0);
        // The amount is the single character "5", so one Backspace empties it and unticks the row
        // at once, without leaving the input.
        press(*dialog, Qt::Key_Backspace);
        QVERIFY(!rows[0].used->isChecked());
        QCOMPARE(payments().usedPaymentTypes().size(), std::size_t(2));

        press(*dialog, Qt::Key_Down);
        QTRY_COMPARE(focusedRow(*dialog), 1);
        // Tab goes from an amount to the checkbox of its own row, and the next Tab on to the
        // amount of the following row.
        press(*dialog, Qt::Key_Tab);
        QTRY_VERIFY(rows[1].used->hasFocus());
        press(*dialog, Qt::Key_Space);
        QVERIFY(!rows[1].used->isChecked());
        // Unticking also empties the amount, here "7". A text left beside an unticked box would
        // show an amount that is not sent.
        QCOMPARE(amountInput(*dialog, 1)->text(), QString());
        QCOMPARE(payments().usedPaymentTypes().size(), std::size_t(1));
        press(*dialog, Qt::Key_Tab);
        QTRY_COMPARE(focusedRow(*dialog), 2);

        press(*dialog, Qt::Key_F12);
        QTRY_VERIFY(flow().confirmation());
        // Of the three amounts typed, only "8" for type 3 is left in use. The erased and the
        // unticked types leave no line behind, not even an empty one.
        QCOMPARE(m_backOffice->requestsTo("POST", paymentPath).front().body,
                 QByteArray(R"({"clientId":7,"paymentLines":[)"
                            R"({"invoicePendingId":41,"invoiceId":null,"payment_method_id":3,"payment_amount":"8"}]})"));
    }

    // F4 gives what is left of the amount due to the focused type only; with no input focused
    // it does nothing. Unticking takes a type out of use and empties it.
    void f4GivesTheWholeAmountToTheFocusedType() {
        ImmediatePaymentDialog* dialog = openForPending();
        QVERIFY(dialog);
        KeyHelpers::typeText(*dialog, QStringLiteral("10"));
        press(*dialog, Qt::Key_Down);
        QTRY_COMPARE(focusedRow(*dialog), 1);
        // 45.00 due minus the 10 in the first row leaves 35.00. The computed amount is written
        // with two decimals, while the "10" typed by hand stays as it is.
        press(*dialog, Qt::Key_F4);
        QCOMPARE(amountInput(*dialog, 1)->text(), QStringLiteral("35.00"));
        QCOMPARE(amountInput(*dialog, 0)->text(), QStringLiteral("10"));
        QCOMPARE(payments().usedPaymentTypes().size(), std::size_t(2));

        // With no input focused F4 has no type to give the amount to. The rows are checked
        // afterwards to show that it does not fall back on the first one or on the next empty one.
        amountInput(*dialog, 1)->clearFocus();
        QTRY_COMPARE(focusedRow(*dialog), -1);
        press(*dialog, Qt::Key_F4);
        QCOMPARE(amountInput(*dialog, 2)->text(), QString());
        QCOMPARE(amountInput(*dialog, 0)->text(), QStringLiteral("10"));

        // The click unticks the first type, which was in use with "10". The 35.00 given to the
        // second type stays, so exactly one type is left.
        dialog->paymentMethods()->rows()[0].used->click();
        QCOMPARE(amountInput(*dialog, 0)->text(), QString());
        QCOMPARE(payments().usedPaymentTypes().size(), std::size_t(1));
        QVERIFY(!dialog->paymentMethods()->rows()[0].used->isChecked());
    }

    // F4 gives the amount due minus what the other types hold, never below 0, however often
    // it is pressed.
    void f4GivesWhatIsLeft_data() {
        // `others` fills the first rows and F4 is pressed on the row after them. With three
        // payment types it can hold at most two amounts, or there would be no free row left.
        QTest::addColumn<QString>("amountDue");
        QTest::addColumn<QStringList>("others");
        QTest::addColumn<QString>("given");
        QTest::newRow("nothing else typed") << QStringLiteral("217.90") << QStringList{} << QStringLiteral("217.90");
        QTest::newRow("cash typed") << QStringLiteral("217.90") << QStringList{QStringLiteral("100")}
                                    << QStringLiteral("117.90");
        // 100.10 - 10.10 - 20.20 must give exactly 69.80. Binary fractions cannot hold these cents
        // exactly, so this row guards against a remainder that is off by a cent or cut down to
        // 69.79.
        QTest::newRow("cents over two types")
            << QStringLiteral("100.10") << QStringList{QStringLiteral("10.10"), QStringLiteral("20.20")}
            << QStringLiteral("69.80");
        QTest::newRow("decimal comma") << QStringLiteral("217.90") << QStringList{QStringLiteral("100,5")}
                                       << QStringLiteral("117.40");
        // 45.00 - 50 would be -5.00, and the result stops at 0.00.
        QTest::newRow("more than due elsewhere") << QStringLiteral("45.00") << QStringList{QStringLiteral("50")}
                                                 << QStringLiteral("0.00");
        // Were the refused -5 subtracted like the others, F4 would give 50.00 instead of 45.00.
        QTest::newRow("a refused amount counts nothing")
            << QStringLiteral("45.00") << QStringList{QStringLiteral("-5")} << QStringLiteral("45.00");
    }
    void f4GivesWhatIsLeft() {
        QFETCH(QString, amountDue);
        QFETCH(QStringList, others);
        QFETCH(QString, given);
        ImmediatePaymentDialog* dialog = openForPending(QStringLiteral("0.00"), amountDue);
        QVERIFY(dialog);
        typeIntoRows(*dialog, others);
        // After typeIntoRows the focus is on the row just below the amounts, whose index equals
        // their number: two amounts fill rows 0 and 1 and leave row 2.
        const int row = int(others.size());
        QTRY_COMPARE(focusedRow(*dialog), row);
        press(*dialog, Qt::Key_F4);
        QCOMPARE(amountInput(*dialog, row)->text(), given);
        // The second press must not count the amount the first one put in this same row. With
        // 217.90 due and 100 elsewhere it gives 117.90 again, where subtracting its own amount
        // would give 0.00.
        press(*dialog, Qt::Key_F4);
        QCOMPARE(amountInput(*dialog, row)->text(), given);
        // The type is in use even when the amount given is 0.00.
        QVERIFY(dialog->paymentMethods()->rows()[std::size_t(row)].used->isChecked());
    }

    // The last column says whether the overflow row is shown. An overflow of 0.00 still shows it,
    // and only the negative one hides it. Totals drop trailing zeros but keep one decimal, so
    // 10.10 + 20.20 reads "30.3 €" and 50.00 + 30.00 reads "80.0 €".
    void theConfirmationShowsWhatTheServerRecorded_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("cashToHandBack");
        QTest::newRow("no cash to hand back")
            << paymentBody({{"cash_overflow", "0.00"}}) << QStringLiteral("80.0 €") << true;
        QTest::newRow("negative overflow") << paymentBody({{"cash_overflow", "-5.00"}}) << QStringLiteral("80.0 €")
                                           << false;
        // A blank used as thousands separator must not end the number: "1 000.00" and "20" make
        // 1020.0.
        QTest::newRow("blank inside an amount")
            << paymentBody({{"cash", "1 000.00"}, {"card", "20"}}) << QStringLiteral("1020.0 €") << true;
        QTest::newRow("cents") << paymentBody({{"cash", "10.10"}, {"card", "20.20"}}) << QStringLiteral("30.3 €")
                               << true;
    }
    void theConfirmationShowsWhatTheServerRecorded() {
        QFETCH(QByteArray, answer);
        QFETCH(QString, amount);
        QFETCH(bool, cashToHandBack);
        m_backOffice->answer("POST", paymentPath, 201, answer);
        ImmediatePaymentDialog* dialog = openForPending();
        QVERIFY(dialog);
        auto* confirmation = dialog->findChild<PaymentConfirmation*>();
        QVERIFY(!confirmation->isVisible());
        // 80 is typed in every row of the table while the expected total goes from 30.3 to 1020.0,
        // so the total shown can come only from the server's answer.
        KeyHelpers::typeText(*dialog, QStringLiteral("80"));
        dialog->submitButton()->click();
        QTRY_VERIFY(confirmation->isVisible());
        QCOMPARE(confirmation->amountLabel()->text(), amount);
        QCOMPARE(confirmation->dateLabel()->text(), QStringLiteral("le 12/03/2025"));
        QCOMPARE(confirmation->cashOverflowRow()->isVisible(), cashToHandBack);
        if (cashToHandBack)
            QVERIFY(confirmation->cashOverflowLabel()->text().endsWith(QStringLiteral(" €")));
        QCOMPARE(dialog->submitButton()->text(), QStringLiteral("Fermer (F12)"));
        // Once the payment is confirmed, the submit button changes its role to closing, and the
        // button that fills in an amount is no longer offered.
        QVERIFY(!dialog->maxAmountButton()->isVisible());
    }

    // While the payment waits for the server, F12, the green button and Escape do nothing: one
    // payment goes out.
    void aPaymentWaitingSendsNothingMore() {
        ImmediatePaymentDialog* dialog = openForPending();
        QVERIFY(dialog);
        KeyHelpers::typeText(*dialog, QStringLiteral("45"));
        // Answers are held only now, since holding them earlier would also keep back the payment
        // types and the rows would not appear.
        m_backOffice->holdAnswers();
        press(*dialog, Qt::Key_F12);
        // The payment must have reached the back office before the next keys are pressed,
        // otherwise they would not be tested against a waiting request.
        QTRY_COMPARE(m_backOffice->heldCount(), 1);
        press(*dialog, Qt::Key_F12);
        press(*dialog, Qt::Key_F12);
        dialog->submitButton()->click();
        press(*dialog, Qt::Key_Escape);
        // F1 is ignored as well, although at other times it quits or asks to. The client still
        // being selected at the end shows that it was not acted on later either.
        press(*dialog, Qt::Key_F1);
        QVERIFY(!dialog->submitButton()->isEnabled());
        QCOMPARE(openDialog(), dialog);
        QVERIFY(registry().get<AppController>().loading());
        m_backOffice->releaseHeld();
        QTRY_VERIFY(dialog->findChild<PaymentConfirmation*>()->isVisible());
        // Counted after the confirmation, so that a submission put aside during the wait and sent
        // afterwards would show up here.
        QCOMPARE(m_backOffice->requestsTo("POST", paymentPath).size(), 1);
        QVERIFY(dialog->submitButton()->isEnabled());
        QVERIFY(registry().get<ClientController>().client());
    }

    // A refused payment keeps what was typed; the cashier submits again.
    void aServerFailureKeepsTheAmounts() {
        m_backOffice->answer("POST", paymentPath, 500, R"({"detail": "Paiement refusé"})");
        ImmediatePaymentDialog* dialog = openForPending();
        QVERIFY(dialog);
        KeyHelpers::typeText(*dialog, QStringLiteral("45"));
        press(*dialog, Qt::Key_F12);
        QTRY_COMPARE(shownIn(*dialog), QStringLiteral("Exception: Paiement refusé"));
        QCOMPARE(amountInput(*dialog, 0)->text(), QStringLiteral("45"));
        // The type stays in use together with its text, so the next F12 can submit without
        // anything being typed again.
        QCOMPARE(payments().usedPaymentTypes().size(), std::size_t(1));
        QVERIFY(!flow().confirmation());
        QVERIFY(!registry().get<AppController>().loading());
        QCOMPARE(openDialog(), dialog);

        // Replaces the failure for the second attempt. Nothing was edited in between, so a new key
        // comes from the server having answered and not from a changed amount.
        m_backOffice->answer("POST", paymentPath, 201, paymentBody());
        press(*dialog, Qt::Key_F12);
        QTRY_VERIFY(flow().confirmation());
        const QList<RecordedRequest> sent = m_backOffice->requestsTo("POST", paymentPath);
        QCOMPARE(sent.size(), 2);
        // The server answered the first one: the second is another action for it.
        QVERIFY(!sent[0].header("Idempotency-Key").isEmpty());
        QVERIFY(sent[0].header("Idempotency-Key") != sent[1].header("Idempotency-Key"));
    }

    // Each opening starts afresh: nothing typed at an earlier opening, no earlier confirmation.
    // Until the types are shown, F12 and F4 do nothing.
    void eachOpeningStartsAfresh_data() {
        QTest::addColumn<bool>("paidBefore");
        QTest::newRow("amount typed, then Escape") << false;
        QTest::newRow("payment confirmed, then Escape") << true;
    }
    void eachOpeningStartsAfresh() {
        QFETCH(bool, paidBefore);
        ImmediatePaymentDialog* dialog = openForPending();
        QVERIFY(dialog);
        KeyHelpers::typeText(*dialog, QStringLiteral("45"));
        if (paidBefore) {
            press(*dialog, Qt::Key_F12);
            QTRY_VERIFY(dialog->findChild<PaymentConfirmation*>()->isVisible());
        }
        press(*dialog, Qt::Key_Escape);
        QTRY_VERIFY(!openDialog());
        // Forgets the requests of the first opening, including its payment when there was one, so
        // that the counts below concern the second opening alone.
        m_backOffice->clearRequests();

        // Held before the dialog opens, so the types stay on their way and the state without rows
        // can be tested. openFor cannot be used here because it waits for those rows.
        m_backOffice->holdAnswers();
        PaymentDialogsService(registry()).showImmediatePaymentDialog(&m_main->home(), pendingDue());
        QTRY_VERIFY(openDialog());
        ImmediatePaymentDialog& again = *openDialog();
        // The types are requested again at each opening and not kept from the previous one.
        QTRY_COMPARE(m_backOffice->requestsTo("GET", paymentTypesPath).size(), 1);
        press(again, Qt::Key_F4);
        press(again, Qt::Key_F12);
        QVERIFY(openDialog() == &again);
        QVERIFY(m_backOffice->requestsTo("POST", paymentPath).isEmpty());
        m_backOffice->releaseHeld();
        QTRY_VERIFY(again.paymentMethods());
        QTRY_COMPARE(focusedRow(again), 0);
        QCOMPARE(amountInput(again, 0)->text(), QString());
        QVERIFY(payments().usedPaymentTypes().empty());
        QVERIFY(!again.findChild<PaymentConfirmation*>()->isVisible());
        QCOMPARE(again.submitButton()->text(), QStringLiteral("Valider Paiement (F12)"));
        QVERIFY(again.maxAmountButton()->isVisible());
        // Checked a second time now that the rows are there: the F12 pressed too early was dropped
        // and not kept for when the types arrived.
        QVERIFY(m_backOffice->requestsTo("POST", paymentPath).isEmpty());

        KeyHelpers::typeText(again, QStringLiteral("20"));
        press(again, Qt::Key_F12);
        QTRY_VERIFY(again.findChild<PaymentConfirmation*>()->isVisible());
        const QList<RecordedRequest> sent = m_backOffice->requestsTo("POST", paymentPath);
        QCOMPARE(sent.size(), 1);
        // 20 alone is sent, with no trace of the 45 from the first opening.
        QCOMPARE(sentAmountOf(sent.front(), 0), QByteArray("20"));
    }

    // A payment whose answer was lost goes out again as it was, under the same key, before
    // anything else: meanwhile its amounts cannot be changed and the dialog says why. The
    // server's answer settles it: a confirmation, or a refusal after which the cashier's
    // corrections go out under a new key.
    void aLostAnswerIsAskedAgainAsItWasSent_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("the server had recorded it") << 201 << paymentBody();
        QTest::newRow("the key is refused")
            << 422 << body(Json{{"detail", "Cette clé d'idempotence a déjà servi pour une autre demande"}});
    }
    void aLostAnswerIsAskedAgainAsItWasSent() {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        // The connection breaks without an answer, so the dialog cannot tell whether the payment
        // was recorded. That differs from a refusal, where the server has answered and the amounts
        // may be changed.
        m_backOffice->answer("POST", paymentPath, ScriptedAnswer::cut());
        ImmediatePaymentDialog* dialog = openForPending();
        QVERIFY(dialog);
        const auto& rows = dialog->paymentMethods()->rows();
        KeyHelpers::typeText(*dialog, QStringLiteral("1.00"));
        press(*dialog, Qt::Key_F12);
        QTRY_COMPARE(shownIn(*dialog), QStringLiteral("Exception: ") + HttpTransport::unknownOutcomeText);
        // Takes the error off the bar, so that what follows shows the notice lasting on its own
        // and any later text in the bar is a new message.
        barOf(*dialog).expireCurrent();
        QVERIFY(!registry().get<AppController>().loading());
        QVERIFY(dialog->inDoubtNotice()->isVisible());
        QVERIFY(dialog->inDoubtNotice()->text().contains(QStringLiteral("F12")));

        // The cashier tries to correct: nothing changes what goes out.
        press(*dialog, Qt::Key_Backspace);
        KeyHelpers::typeText(*dialog, QStringLiteral("2"));
        // Together with the keys above this covers the other ways to change a payment: another
        // row, F4 and the checkbox. Each would alter the body, and the repeated request has to be
        // identical to the first.
        press(*dialog, Qt::Key_Down);
        KeyHelpers::typeText(*dialog, QStringLiteral("5"));
        press(*dialog, Qt::Key_F4);
        rows[0].used->click();
        QCOMPARE(amountInput(*dialog, 0)->text(), QStringLiteral("1.00"));
        QCOMPARE(amountInput(*dialog, 1)->text(), QString());
        QVERIFY(rows[0].used->isChecked());
        QVERIFY(amountInput(*dialog, 0)->isReadOnly());

        m_backOffice->answer("POST", paymentPath, status, answer);
        press(*dialog, Qt::Key_F12);
        QTRY_COMPARE(m_backOffice->requestsTo("POST", paymentPath).size(), 2);
        QList<RecordedRequest> sent = m_backOffice->requestsTo("POST", paymentPath);
        // The same body under the same key lets the server recognise the request as a repeat and
        // not take it for a second payment.
        QCOMPARE(sent[1].body, sent[0].body);
        QCOMPARE(sent[1].header("Idempotency-Key"), sent[0].header("Idempotency-Key"));
        // With 201 the doubt ends in a confirmation and the test is over. With 422 it ends in a
        // refusal, and the rest checks that the amounts can be corrected again.
        if (status == 201) {
            QTRY_VERIFY(dialog->findChild<PaymentConfirmation*>()->isVisible());
            QVERIFY(!dialog->inDoubtNotice()->isVisible());
            return;
        }
        QTRY_COMPARE(shownIn(*dialog),
                     QStringLiteral("Exception: Cette clé d'idempotence a déjà servi pour une autre demande"));
        QVERIFY(!dialog->inDoubtNotice()->isVisible());
        QVERIFY(!amountInput(*dialog, 0)->isReadOnly());
        QVERIFY(!flow().confirmation());

        // The Down pressed earlier may have moved the focus, so it is set explicitly. end(false)
        // then puts the cursor behind the text without selecting it, and four Backspaces remove
        // the four characters of "1.00".
        amountInput(*dialog, 0)->setFocus();
        QTRY_COMPARE(focusedRow(*dialog), 0);
        amountInput(*dialog, 0)->end(false);
        for (int key = 0; key < 4; ++key)
            press(*dialog, Qt::Key_Backspace);
        KeyHelpers::typeText(*dialog, QStringLiteral("2.00"));
        m_backOffice->answer("POST", paymentPath, 201, paymentBody());
        press(*dialog, Qt::Key_F12);
        QTRY_VERIFY(flow().confirmation());
        sent = m_backOffice->requestsTo("POST", paymentPath);
        QCOMPARE(sent.size(), 3);
        QCOMPARE(sentAmountOf(sent[2], 0), QByteArray("2.00"));
        // The refusal settled the earlier request, so the corrected one is a new action. Under the
        // old key it would be taken for the one already refused.
        QVERIFY(sent[2].header("Idempotency-Key") != sent[1].header("Idempotency-Key"));
    }

    // A payment in doubt left with Escape: opened again for the same document, the dialog shows
    // the amounts sent, read-only, and F12 sends them again under the same key; opened for
    // another document, it starts afresh and its payment is another action.
    void aPaymentInDoubtIsShownAgainForItsDocument_data() {
        QTest::addColumn<bool>("sameDocument");
        QTest::newRow("same pending invoice") << true;
        QTest::newRow("another document") << false;
    }
    void aPaymentInDoubtIsShownAgainForItsDocument() {
        QFETCH(bool, sameDocument);
        m_backOffice->answer("POST", paymentPath, ScriptedAnswer::cut());
        ImmediatePaymentDialog* dialog = openForPending();
        QVERIFY(dialog);
        // Uses the second row on purpose: the amount has to come back beside the type it was sent
        // for, not simply in the first row.
        press(*dialog, Qt::Key_Down);
        KeyHelpers::typeText(*dialog, QStringLiteral("12,50"));
        press(*dialog, Qt::Key_F12);
        QTRY_COMPARE(shownIn(*dialog), QStringLiteral("Exception: ") + HttpTransport::unknownOutcomeText);
        // Escape is ignored while an answer is awaited, but works once the outcome is in doubt.
        // What was sent must therefore be remembered beyond the life of the dialog.
        press(*dialog, Qt::Key_Escape);
        QTRY_VERIFY(!openDialog());

        m_backOffice->answer("POST", paymentPath, 201, paymentBody());
        // pendingDue() builds a fresh object, so the match is made on what the document is. The
        // client chosen at the first opening stays selected, which is why the entry is not filled
        // again. openFor still finds row 0 focused, as a read-only input can take the focus.
        dialog = openFor(sameDocument ? pendingDue() : DocumentToPay{.invoice = invoice(12, "FA001", "20.50"), .pending = {}});
        QVERIFY(dialog);
        QCOMPARE(dialog->inDoubtNotice()->isVisible(), sameDocument);
        // "12,50" was typed but "12.50" comes back, because the dialog shows the amount in the
        // form it was sent.
        QCOMPARE(amountInput(*dialog, 1)->text(), sameDocument ? QStringLiteral("12.50") : QString());
        QCOMPARE(amountInput(*dialog, 1)->isReadOnly(), sameDocument);
        QCOMPARE(dialog->paymentMethods()->rows()[1].used->isChecked(), sameDocument);
        if (!sameDocument)
            KeyHelpers::typeText(*dialog, QStringLiteral("20.50"));
        press(*dialog, Qt::Key_F12);
        QTRY_VERIFY(flow().confirmation());
        const QList<RecordedRequest> sent = m_backOffice->requestsTo("POST", paymentPath);
        QCOMPARE(sent.size(), 2);
        // Compared with `sameDocument` in both directions: body and key must be equal for the same
        // document, and both must differ for another.
        QCOMPARE(sent[1].body == sent[0].body, sameDocument);
        QCOMPARE(sent[1].header("Idempotency-Key") == sent[0].header("Idempotency-Key"), sameDocument);
    }

    // Left while its types load, the dialog leaves no progress bar running.
    void leavingWhileTheTypesLoad() {
        fillInvoiceEntry(registry(), client(false));
        m_backOffice->holdAnswers();
        // Opened without openFor, which would wait for rows that cannot come while the answers are
        // held.
        PaymentDialogsService(registry()).showImmediatePaymentDialog(&m_main->home(), pendingDue());
        QTRY_VERIFY(openDialog());
        QTRY_COMPARE(m_backOffice->requestsTo("GET", paymentTypesPath).size(), 1);
        QVERIFY(registry().get<AppController>().loading());
        press(*openDialog(), Qt::Key_Escape);
        QTRY_VERIFY(!openDialog());
        // The answer with the types is still held at this point, so the progress bar was ended by
        // leaving and not by the answer coming in.
        QVERIFY(!registry().get<AppController>().loading());
        QCOMPARE(flow().stage(), ImmediatePaymentFlow::Stage::Closed);
    }

    // F1 and "Annuler (F1)" quit at any time, F12 once the payment is confirmed: the invoice
    // entry starts afresh and the next payment starts with nothing in use.
    void quittingStartsANewInvoice_data() {
        QTest::addColumn<bool>("paidFirst");
        QTest::addColumn<bool>("withButton");
        QTest::newRow("F1") << false << false;
        QTest::newRow("Annuler (F1)") << false << true;
        QTest::newRow("F1 after the payment") << true << false;
    }
    void quittingStartsANewInvoice() {
        // `paidFirst` also decides whether a question is expected: before the payment quitting has
        // to be confirmed, after it the dialog closes directly.
        QFETCH(bool, paidFirst);
        QFETCH(bool, withButton);
        ImmediatePaymentDialog* dialog = openForPending();
        QVERIFY(dialog);
        KeyHelpers::typeText(*dialog, QStringLiteral("45"));
        if (paidFirst) {
            press(*dialog, Qt::Key_F12);
            QTRY_VERIFY(flow().confirmation());
        }
        if (withButton)
            dialog->cancelButton()->click();
        else
            press(*dialog, Qt::Key_F1);
        if (!paidFirst)
            QVERIFY(OverrideQuestion::confirm());
        QTRY_VERIFY(!openDialog());
        // Quitting clears more than the dialog: the client, the invoice lines, the types in use
        // and the confirmation all have to be gone, or they would carry over into the next sale.
        QVERIFY(!registry().get<ClientController>().client());
        QVERIFY(registry().get<TableController>().lines().empty());
        QVERIFY(payments().usedPaymentTypes().empty());
        QVERIFY(!flow().confirmation());
    }

    // Before the payment, F1 asks before the invoice entered is dropped; "Annuler" keeps the
    // payment open with what was typed. Once paid, it quits without asking (previous test).
    void f1BeforeThePaymentAsksFirst() {
        ImmediatePaymentDialog* dialog = openForPending();
        QVERIFY(dialog);
        KeyHelpers::typeText(*dialog, QStringLiteral("45"));
        press(*dialog, Qt::Key_F1);
        QTRY_VERIFY(OverrideQuestion::shown());
        QCOMPARE(OverrideQuestion::text(*OverrideQuestion::shown()), OverrideDialog::resetQuestion);
        // Return, with no other key before it, answers "Annuler", so a hasty Enter keeps the
        // invoice.
        QVERIFY(OverrideQuestion::answer({Qt::Key_Return})); // on "Annuler"
        QCOMPARE(openDialog(), dialog);
        QVERIFY(registry().get<ClientController>().client());
        QCOMPARE(amountInput(*dialog, 0)->text(), QStringLiteral("45"));
        // The focus goes back to the amount once the question has closed, so typing can go on
        // without the mouse.
        QTRY_COMPARE(focusedRow(*dialog), 0);

        press(*dialog, Qt::Key_F1);
        QVERIFY(OverrideQuestion::confirm());
        QTRY_VERIFY(!openDialog());
        QVERIFY(!registry().get<ClientController>().client());
        QVERIFY(m_backOffice->requestsTo("POST", paymentPath).isEmpty());
    }

    void f12AfterTheConfirmationQuits() {
        ImmediatePaymentDialog* dialog = openForPending();
        QVERIFY(dialog);
        KeyHelpers::typeText(*dialog, QStringLiteral("45"));
        press(*dialog, Qt::Key_F12);
        QTRY_VERIFY(flow().confirmation());
        // The same key now closes. The count of one payment at the end shows that the second F12
        // did not submit again.
        press(*dialog, Qt::Key_F12);
        QTRY_VERIFY(!openDialog());
        QVERIFY(!registry().get<ClientController>().client());
        QCOMPARE(m_backOffice->requestsTo("POST", paymentPath).size(), 1);
    }

    // Escape only closes: the invoice entry and what was typed stay.
    void escapeClosesWithoutANewInvoice() {
        ImmediatePaymentDialog* dialog = openForPending();
        QVERIFY(dialog);
        KeyHelpers::typeText(*dialog, QStringLiteral("45"));
        press(*dialog, Qt::Key_Escape);
        QTRY_VERIFY(!openDialog());
        QVERIFY(registry().get<ClientController>().client());
        // Escape leaves the types in use in the controller. They are cleared by the time the next
        // opening shows its rows, as eachOpeningStartsAfresh checks, so between the two the
        // controller still holds the old amounts.
        QCOMPARE(payments().usedPaymentTypes().size(), std::size_t(1));
    }

    // Ticked, the label shows the balance left after paying the 45.00 due: 100 gives 55.0, 100.10
    // gives 55.1, and 20 stops at 0.0. Unticked, it shows the whole balance.
    void theBalanceCheckbox_data() {
        QTest::addColumn<QString>("balance");
        QTest::addColumn<bool>("usable");
        QTest::addColumn<QString>("ticked");
        QTest::addColumn<QString>("unticked");
        QTest::newRow("more than due") << QStringLiteral("100") << true << QStringLiteral("( 55.0 € )")
                                       << QStringLiteral("( 100.0 € )");
        QTest::newRow("less than due") << QStringLiteral("20") << true << QStringLiteral("( 0.0 € )")
                                       << QStringLiteral("( 20.0 € )");
        QTest::newRow("cents") << QStringLiteral("100.10") << true << QStringLiteral("( 55.1 € )")
                               << QStringLiteral("( 100.1 € )");
        // A balance of zero or below cannot be used. The `ticked` column is empty for these two
        // rows because the test returns before reading it.
        QTest::newRow("nothing") << QStringLiteral("0") << false << QString() << QStringLiteral("( 0.0 € )");
        QTest::newRow("debt") << QStringLiteral("-12.5") << false << QString() << QStringLiteral("( -12.5 € )");
    }
    void theBalanceCheckbox() {
        QFETCH(QString, balance);
        QFETCH(bool, usable);
        QFETCH(QString, ticked);
        QFETCH(QString, unticked);
        ImmediatePaymentDialog* dialog = openForPending(balance);
        QVERIFY(dialog);
        auto* solde = dialog->findChild<SoldeCheckbox*>();
        QCOMPARE(solde->checkbox()->text(), QStringLiteral("Utiliser solde ? "));
        QCOMPARE(solde->soldeLeftLabel()->text(), unticked);
        QCOMPARE(solde->checkbox()->isEnabled(), usable);
        if (!usable)
            return;
        solde->checkbox()->click();
        QVERIFY(payments().useSolde());
        QCOMPARE(solde->soldeLeftLabel()->text(), ticked);
        // The click must be fully undone by a second one: the flag goes back and the label shows
        // the whole balance again.
        solde->checkbox()->click();
        QVERIFY(!payments().useSolde());
        QCOMPARE(solde->soldeLeftLabel()->text(), unticked);
    }

    // The two cases look different to the cashier. A failed request puts its error in the bar and
    // shows no notice, while an empty list is a valid answer that shows the notice and leaves the
    // bar silent.
    void paymentTypesThatCannotBeShown_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("notice");
        QTest::newRow("server failure") << 500 << QByteArray(R"({"detail": "Base indisponible"})")
                                        << QStringLiteral("Exception: Base indisponible") << false;
        QTest::newRow("empty list") << 200 << QByteArray("[]") << QString() << true;
    }
    void paymentTypesThatCannotBeShown() {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QString, message);
        QFETCH(bool, notice);
        // Replaces the usual list before the dialog opens and asks for it.
        m_backOffice->answer("GET", paymentTypesPath, status, answer);
        fillInvoiceEntry(registry(), client(false));
        PaymentDialogsService(registry()).showImmediatePaymentDialog(
            &m_main->home(), DocumentToPay{.invoice = {}, .pending = InvoicePending::fromJson(pendingJson(41, "45.00"))});
        QTRY_VERIFY(openDialog());
        ImmediatePaymentDialog& dialog = *openDialog();
        // The end of loading is the one event both cases share. Waiting for rows, as openFor does,
        // would time out since none are ever built here.
        QTRY_VERIFY(!dialog.isLoadingPaymentTypes());
        QTRY_COMPARE(shownIn(dialog), message);
        QCOMPARE(dialog.emptyListNotice()->isVisible(), notice);
        QVERIFY(!dialog.paymentMethods());
    }

    // The amount due of an unpaid invoice is what remains on it.
    void anUnpaidInvoiceShowsWhatRemainsDue() {
        registry().get<ClientController>().selectClient(client(false));
        ImmediatePaymentDialog* dialog = openFor(DocumentToPay{.invoice = invoice(12, "FA001", "20.50"), .pending = {}});
        QVERIFY(dialog);
        QCOMPARE(dialog->amountDueLabel()->text(), QStringLiteral("20.50 €"));
        // Row 0 has the focus and nothing else is typed, so F4 gives it the full 20.50 that
        // remains due.
        press(*dialog, Qt::Key_F4);
        press(*dialog, Qt::Key_F12);
        QTRY_COMPARE(m_backOffice->requestsTo("POST", paymentPath).size(), 1);
        // An unpaid invoice fills invoiceId and leaves invoicePendingId null, the reverse of the
        // pending invoices in the other tests.
        QCOMPARE(m_backOffice->requestsTo("POST", paymentPath).front().body,
                 QByteArray(R"({"clientId":7,"paymentLines":[)"
                            R"({"invoicePendingId":null,"invoiceId":12,"payment_method_id":1,"payment_amount":"20.50"}]})"));
    }
};

// The class with Q_OBJECT is defined in a .cpp, so the code moc generates for it has to be
// included here, after the class definition it refers to.
KORVELL_TEST_MAIN(TestImmediatePayment)
#include "tst_immediate_payment.moc"
