/*
 * Drives the payment choice dialog through the main window with real key presses, against a
 * scripted back office. Most tests start in saveAndChoose, which saves a filled entry as pending
 * invoice 41, waits for the dialog and clears the recorded requests, so later request counts begin
 * at zero; the unpaid invoice test opens the dialog through chooseForInvoice instead. Each test
 * then checks the outcome through the focused button, the snack bar, the controllers or the
 * requests sent. Answers arrive through the event loop, so results that depend on them are polled
 * with the QTRY macros.
 */
#include "api/http_transport.h"
#include "app/main_app.h"
#include "components/dialogs/payment_choice_dialog.h"
#include "controllers/app_controller.h"
#include "controllers/client_controller.h"
#include "controllers/detailled_payment_controller.h"
#include "controllers/table_controller.h"
#include "gui/screen_services/payment_dialogs_service.h"
#include "pages/detailled_payment_page.h"
#include "pages/home_page.h"
#include "support/back_office_test.h"
#include "support/fake_back_office.h"
#include "support/key_helpers.h"
#include "support/payment_fixture.h"
#include "support/test_main.h"
#include "ui_kit/snack_bar.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace PaymentFixture;

namespace {

// The labels come from the dialog, so a button is recognised by its text and a change of wording
// there needs no change here.
const QString immediate = PaymentChoiceDialog::immediateText;
const QString detailled = PaymentChoiceDialog::detailledText;
const QString delayed = PaymentChoiceDialog::delayedText;

// Null both when no modal widget is active and when the active one is of another type. "Closed" in
// these tests therefore means that the choice is no longer the active modal, not that the object
// is destroyed.
PaymentChoiceDialog* openChoice() { return qobject_cast<PaymentChoiceDialog*>(QApplication::activeModalWidget()); }

// Empty when nothing has the focus or when the focused widget is not a QPushButton, so it can be
// polled while the focus is still moving.
QString focusedText() {
    auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
    return button ? button->text() : QString();
}

} // namespace

class TestPaymentChoice : public MainWindowTest {
    Q_OBJECT
public:
    TestPaymentChoice() : MainWindowTest(Start::InvoiceEntry) {}

private:
    // Answers the save that F12 triggers. The id 41 given here is the one the tests use in
    // conversionPath(41) and expect on the detailed payment screen.
    void scriptBackOffice() override {
        m_backOffice->answer("POST", pendingCreatePath, 201, body(pendingJson(41, QStringLiteral("45.00"))));
    }

    ControllerRegistry& registry() { return m_main->registry; }
    SnackBar& bar() { return *m_main->window.snackBar(); }
    // Empty while no message is shown, which lets QTRY_COMPARE wait for the next one without
    // dereferencing null.
    QString shownText() { return bar().current() ? bar().current()->text : QString(); }

    // F12 on a filled invoice entry: saved as pending invoice 41, then the choice opens.
    PaymentChoiceDialog* saveAndChoose(bool allowedCredit) {
        fillInvoiceEntry(registry(), client(allowedCredit));
        KeyHelpers::press(m_main->home(), Qt::Key_F12);
        // The choice opens only once the save has been answered, so the event loop has to run. A
        // timeout returns null rather than failing here, because QVERIFY contains a bare return
        // and cannot be used in a function that returns a value; callers check the pointer
        // themselves.
        if (!QTest::qWaitFor([] { return openChoice() != nullptr; }))
            return nullptr;
        PaymentChoiceDialog* choice = openChoice();
        // Key sequences in the tests are counted from the immediate button, so none may be sent
        // before it has the focus.
        if (!QTest::qWaitFor([] { return focusedText() == immediate; }))
            return nullptr;
        // Without this, shownText() could still return the message of the save when a test waits
        // for its own.
        bar().expireCurrent(); // "Facture en attente créée"
        // Drops the POST of the save; scripted answers stay in place, so a test may register its
        // conversion answer before calling this helper.
        m_backOffice->clearRequests();
        return choice;
    }

    // The choice opened for an unpaid invoice, as the "Régler" buttons of the side column do.
    PaymentChoiceDialog* chooseForInvoice(const Invoice& invoice) {
        // A client with credit is needed for the choice to offer the delayed button. It also gives
        // the caller a selected client whose presence can be checked afterwards.
        registry().get<ClientController>().selectClient(client(true));
        PaymentChoiceDialog* choice =
            PaymentDialogsService(registry()).showPaymentInvoiceDialog(&m_main->home(), DocumentToPay{.invoice = invoice, .pending = {}});
        return QTest::qWaitFor([] { return focusedText() == immediate; }) ? choice : nullptr;
    }

private Q_SLOTS:
    void theChoiceOffersLaterPaymentOnlyWithCredit_data() {
        QTest::addColumn<bool>("allowedCredit");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("choices");
        // In the title, the first accent of "sélectionner" is a plain e followed by the combining
        // U+0301. QString comparison does not normalise, so the precomposed letter would not
        // match.
        QTest::newRow("credit allowed")
            << true << QStringLiteral("Veuillez se\u0301lectionner un type de règlement - crédit autorisé : Oui")
            << QStringList{immediate, detailled, delayed};
        QTest::newRow("no credit")
            << false << QStringLiteral("Veuillez se\u0301lectionner un type de règlement - crédit autorisé : Non")
            << QStringList{immediate, detailled};
    }
    void theChoiceOffersLaterPaymentOnlyWithCredit() {
        QFETCH(bool, allowedCredit);
        QFETCH(QString, title);
        QFETCH(QStringList, choices);
        PaymentChoiceDialog* choice = saveAndChoose(allowedCredit);
        QVERIFY(choice);
        QCOMPARE(choice->windowTitle(), title);
        QStringList offered;
        // A choice that is not offered may be a null button or a hidden one; both are skipped. The
        // order of this list has to match that of the expected choices.
        for (QPushButton* button : {choice->immediateButton(), choice->detailledButton(), choice->delayedButton()}) {
            if (button && button->isVisible())
                offered << button->text();
        }
        QCOMPARE(offered, choices);
        QVERIFY(choice->cancelButton()->isVisible());
        QCOMPARE(choice->cancelButton()->text(), QStringLiteral("Annuler"));
    }

    void arrowKeysMoveBetweenTheChoices_data() {
        QTest::addColumn<bool>("allowedCredit");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("focused");
        const int left = Qt::Key_Left;
        const int right = Qt::Key_Right;
        QTest::newRow("right once") << true << QList<int>{right} << detailled;
        QTest::newRow("right twice") << true << QList<int>{right, right} << delayed;
        // Starting on immediate, the three presses give detailled, delayed, then delayed again:
        // the last button keeps the focus.
        QTest::newRow("no wrap after the last") << true << QList<int>{right, right, right} << delayed;
        QTest::newRow("right twice, left twice") << true << QList<int>{right, right, left, left} << immediate;
        QTest::newRow("left on the first") << true << QList<int>{left} << immediate;
        QTest::newRow("without credit détaillé is the last")
            << false << QList<int>{right, right} << detailled;
        QTest::newRow("up and down do not move") << true << QList<int>{Qt::Key_Down, Qt::Key_Up} << immediate;
    }
    void arrowKeysMoveBetweenTheChoices() {
        QFETCH(bool, allowedCredit);
        QFETCH(QList<int>, keys);
        QFETCH(QString, focused);
        PaymentChoiceDialog* choice = saveAndChoose(allowedCredit);
        QVERIFY(choice);
        for (const int key : keys)
            KeyHelpers::press(*choice, Qt::Key(key));
        QTRY_COMPARE(focusedText(), focused);
        QCOMPARE(openChoice(), choice);
    }

    // The main window's commands do not run under the choice: F12 saves nothing again, F1
    // starts no new invoice.
    void functionKeysInsideTheChoiceDoNothing() {
        PaymentChoiceDialog* choice = saveAndChoose(true);
        QVERIFY(choice);
        for (const Qt::Key key : {Qt::Key_F12, Qt::Key_F9, Qt::Key_F1, Qt::Key_F4, Qt::Key_F6})
            KeyHelpers::press(*choice, key);
        QCOMPARE(openChoice(), choice);
        QCOMPARE(focusedText(), immediate);
        QVERIFY(registry().get<ClientController>().client());
        QTRY_VERIFY(m_backOffice->requests().isEmpty());
    }

    // Escape and the red "Annuler" close the choice; the pending invoice stays pending and the
    // entry stays as it was.
    void theChoiceCanBeLeftWithoutChoosing_data() {
        QTest::addColumn<bool>("withEscape");
        QTest::newRow("Escape") << true;
        QTest::newRow("Annuler") << false;
    }
    void theChoiceCanBeLeftWithoutChoosing() {
        QFETCH(bool, withEscape);
        PaymentChoiceDialog* choice = saveAndChoose(true);
        QVERIFY(choice);
        // Taken after the save, so the comparison below covers only what leaving the choice does
        // to the entry.
        const std::size_t lineCount = registry().get<TableController>().lines().size();
        if (withEscape) {
            KeyHelpers::press(*choice, Qt::Key_Escape);
        } else {
            // Space activates the button that has the focus, so the focus has to be on "Annuler"
            // first.
            choice->cancelButton()->setFocus();
            KeyHelpers::press(*choice, Qt::Key_Space);
        }
        QTRY_VERIFY(!openChoice());
        QVERIFY(registry().get<ClientController>().client());
        QCOMPARE(registry().get<TableController>().lines().size(), lineCount);
        QVERIFY(m_backOffice->requests().isEmpty());
    }

    // "Règlement détaillé" leaves the choice for the detailed payment screen of the pending
    // invoice just saved, stacked over the main window.
    void detailedPaymentOpensItsScreenForThePendingInvoice() {
        PaymentChoiceDialog* choice = saveAndChoose(true);
        QVERIFY(choice);
        KeyHelpers::press(*choice, Qt::Key_Right);
        QTRY_COMPARE(focusedText(), detailled);
        KeyHelpers::press(*choice, Qt::Key_Return);
        QTRY_VERIFY(!openChoice());
        QTRY_VERIFY(qobject_cast<DetailledPaymentPage*>(m_main->home().currentPage()));
        // May be empty, hence the check before the id is read. The value 41 comes from the answer
        // to the save, which ties the screen to that very document.
        const auto& pending = registry().get<DetailledPaymentController>().invoicePending();
        QVERIFY(pending);
        QCOMPARE(pending->id, 41);
    }

    void laterPaymentTurnsThePendingInvoiceIntoAnInvoice() {
        m_backOffice->answer("POST", conversionPath(41), 201, body(invoiceJson(90, QStringLiteral("FA0090"),
                                                                                QStringLiteral("45.00"))));
        PaymentChoiceDialog* choice = saveAndChoose(true);
        QVERIFY(choice);
        KeyHelpers::press(*choice, Qt::Key_Right);
        KeyHelpers::press(*choice, Qt::Key_Right);
        QTRY_COMPARE(focusedText(), delayed);
        KeyHelpers::press(*choice, Qt::Key_Return);
        // The number comes from the conversion answer (invoice 90, FA0090), not from pending
        // invoice 41.
        QTRY_COMPARE(shownText(), QStringLiteral("Facture n°FA0090 créée"));
        QCOMPARE(bar().current()->kind, SnackBar::Kind::Success);
        QTRY_VERIFY(!openChoice());
        QCOMPARE(m_backOffice->requestsTo("POST", conversionPath(41)).size(), 1);
        // A successful conversion clears the entry, unlike a cancelled or failed one, where the
        // client stays selected.
        QVERIFY(!registry().get<ClientController>().client());
        QVERIFY(!registry().get<AppController>().loading());
    }

    // A failed conversion leaves the choice open with the server's message and the entry as it
    // was; the cashier can try again.
    void aFailedConversionLeavesTheChoiceOpen() {
        // The "detail" text of the error body is what the snack bar shows, after the prefix
        // "Exception: ".
        m_backOffice->answer("POST", conversionPath(41), 500, R"({"detail": "Facture verrouillée"})");
        PaymentChoiceDialog* choice = saveAndChoose(true);
        QVERIFY(choice);
        const std::size_t lineCount = registry().get<TableController>().lines().size();
        choice->delayedButton()->setFocus();
        KeyHelpers::press(*choice, Qt::Key_Return);
        QTRY_COMPARE(shownText(), QStringLiteral("Exception: Facture verrouillée"));
        QCOMPARE(bar().current()->kind, SnackBar::Kind::Error);
        QCOMPARE(openChoice(), choice);
        QVERIFY(registry().get<ClientController>().client());
        QCOMPARE(registry().get<TableController>().lines().size(), lineCount);
        QVERIFY(!registry().get<AppController>().loading());

        // Return acts on the focused button, so the retry has to wait until the focus is on the
        // delayed button again.
        QTRY_COMPARE(focusedText(), delayed);
        KeyHelpers::press(*choice, Qt::Key_Return);
        // Counts both attempts, as nothing clears the requests after the first: one refused, one
        // sent again.
        QTRY_COMPARE(m_backOffice->requestsTo("POST", conversionPath(41)).size(), 2);
    }

    // While the server converts, Enter sends nothing more and Escape does not close the choice.
    void aConversionWaitingSendsNothingMore() {
        m_backOffice->answer("POST", conversionPath(41), 201, body(invoiceJson(90, QStringLiteral("FA0090"),
                                                                                QStringLiteral("45.00"))));
        PaymentChoiceDialog* choice = saveAndChoose(true);
        QVERIFY(choice);
        choice->delayedButton()->setFocus();
        // Must come before the key press, otherwise the answer could arrive and close the choice
        // before the waiting state is examined.
        m_backOffice->holdAnswers();
        KeyHelpers::press(*choice, Qt::Key_Return);
        // Once one answer is held, the request has reached the back office and the conversion is
        // under way.
        QTRY_COMPARE(m_backOffice->heldCount(), 1);
        QVERIFY(registry().get<AppController>().loading());
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space, Qt::Key_Return, Qt::Key_Escape})
            KeyHelpers::press(*choice, key);
        // Calls the button directly, without going through focus or keys, so a second conversion
        // must be prevented on this path too.
        choice->delayedButton()->click();
        QCOMPARE(openChoice(), choice);
        m_backOffice->releaseHeld();
        QTRY_VERIFY(!openChoice());
        QCOMPARE(m_backOffice->requestsTo("POST", conversionPath(41)).size(), 1);
    }

    // A conversion whose answer was lost: the choice stays open and says so, the next press
    // asks again under the same key, and the answer settles it. A new invoice is another
    // action: it gets a new key.
    void aLostConversionIsAskedAgainUnderItsKey() {
        m_backOffice->answer("POST", conversionPath(41), ScriptedAnswer::cut());
        PaymentChoiceDialog* choice = saveAndChoose(true);
        QVERIFY(choice);
        choice->delayedButton()->setFocus();
        KeyHelpers::press(*choice, Qt::Key_Return);
        QTRY_COMPARE(shownText(), QStringLiteral("Exception: ") + HttpTransport::unknownOutcomeText);
        QCOMPARE(openChoice(), choice);
        QVERIFY(registry().get<ClientController>().client());
        QVERIFY(!registry().get<AppController>().loading());
        // Removes the error message so that the next wait sees only the message of the retry.
        bar().expireCurrent();

        // Takes the place of the cut answer for the same path, so the second attempt succeeds.
        m_backOffice->answer("POST", conversionPath(41), 201, body(invoiceJson(90, QStringLiteral("FA0090"),
                                                                                QStringLiteral("45.00"))));
        QTRY_COMPARE(focusedText(), delayed);
        KeyHelpers::press(*choice, Qt::Key_Return);
        QTRY_COMPARE(shownText(), QStringLiteral("Facture n°FA0090 créée"));
        QTRY_VERIFY(!openChoice());
        // Kept as a copy because the saveAndChoose below clears the recorded requests, while
        // sent[1] is still needed for the last comparison.
        const QList<RecordedRequest> sent = m_backOffice->requestsTo("POST", conversionPath(41));
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[1].header("Idempotency-Key"), sent[0].header("Idempotency-Key"));

        // The scripted save returns id 41 again, so the new conversion goes to the same path as
        // before. A different key therefore shows that it follows the action and not the invoice
        // id or the path.
        PaymentChoiceDialog* next = saveAndChoose(true);
        QVERIFY(next);
        next->delayedButton()->setFocus();
        KeyHelpers::press(*next, Qt::Key_Return);
        QTRY_COMPARE(m_backOffice->requestsTo("POST", conversionPath(41)).size(), 1);
        QVERIFY(m_backOffice->requestsTo("POST", conversionPath(41)).front().header("Idempotency-Key")
                != sent[1].header("Idempotency-Key"));
    }

    // An unpaid invoice put off stays unpaid: no request, only the message; an invoice without
    // an identifier is refused and the choice stays.
    void laterPaymentOfAnUnpaidInvoice_data() {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("closed");
        // Test data is checked against the column type at run time, so the ids need the qint64
        // cast; a plain int literal would be rejected.
        QTest::newRow("invoice FA001") << qint64(12) << QStringLiteral("Facture n°FA001 mise en attente") << true;
        QTest::newRow("no identifier") << qint64(0) << QStringLiteral("Aucune facture sélectionnée") << false;
    }
    void laterPaymentOfAnUnpaidInvoice() {
        QFETCH(qint64, id);
        QFETCH(QString, message);
        QFETCH(bool, closed);
        PaymentChoiceDialog* choice = chooseForInvoice(invoice(id, QStringLiteral("FA001"), QStringLiteral("20.00")));
        QVERIFY(choice);
        choice->delayedButton()->setFocus();
        KeyHelpers::press(*choice, Qt::Key_Return);
        QTRY_COMPARE(shownText(), message);
        QTRY_COMPARE(openChoice() == nullptr, closed);
        // The client is dropped exactly when the choice closes: id 12 closes it and leaves no
        // client, id 0 keeps both the choice and the client.
        QCOMPARE(registry().get<ClientController>().client().has_value(), !closed);
        QVERIFY(MainWindowFixture::requestsOfActions(*m_backOffice).isEmpty());
    }
};

// The class carries Q_OBJECT inside a .cpp file, so the moc file has to be included here, after
// the class definition.
KORVELL_TEST_MAIN(TestPaymentChoice)
#include "tst_payment_choice.moc"
