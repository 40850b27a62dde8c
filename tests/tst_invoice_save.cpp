/*
 * Drives the main window's invoice entry through its function keys, against a scripted
 * back-office, and checks both what is sent and what the snack bar tells the cashier. A typical
 * test chooses a client, adds lines, presses a key, then waits with a QTRY macro, since answers
 * arrive through the event loop. The controllers in the window's registry hold the entry's state,
 * so tests read the result there. Snack bar messages come one after another: a test expires the
 * current one before it waits for the next. Answers a test scripts itself must be in place before
 * the key press that needs them.
 */
#include "api/http_transport.h"
#include "api/submission.h"
#include "app/main_app.h"
#include "components/buttons/action_button.h"
#include "components/dialogs/invoice_comment_dialog.h"
#include "components/dialogs/session_login_dialog.h"
#include "controllers/app_controller.h"
#include "controllers/client_controller.h"
#include "controllers/invoice_comment_controller.h"
#include "controllers/table_controller.h"
#include "controllers/token_controller.h"
#include "core/key_value_store.h"
#include "models/client.h"
#include "pages/home_page.h"
#include "pages/login_page.h"
#include "gui/screen_services/invoice_pending_service.h"
#include "gui/screen_services/table_service.h"
#include "controllers/vat_controller.h"
#include "support/back_office_answers.h"
#include "support/back_office_test.h"
#include "support/fake_back_office.h"
#include "support/key_helpers.h"
#include "support/main_window_fixture.h"
#include "support/override_question.h"
#include "support/test_env.h"
#include "support/test_main.h"
#include "ui_kit/snack_bar.h"
#include "wrappers/action_list.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <QTest>

#include <memory>

namespace {

// The trailing slash matters: updatePath appends the id directly, so 41 gives
// "/api/invoices-pending/41".
const QString createPath = QStringLiteral("/api/invoices-pending/");
QString updatePath(int id) { return createPath + QString::number(id); }

// The answer to a creation or an update. Apart from the id the record is fixed: its total stays
// "45.00" whatever lines a test entered, so it can't serve to check amounts.
QByteArray pendingBody(int id) {
    return QByteArray::fromStdString(Json{{"id", id},
                                          {"client_id", 7},
                                          {"total_with_tax", "45.00"},
                                          {"paid", 0},
                                          {"org_id", 1},
                                          {"week", 11}}
                                         .dump());
}

// The back-office's pending invoices as far as "Idempotency-Key" goes: a key names one request;
// that request sent again gets its first answer, another request under the same key is refused
// (422). Creations number the pending invoices from 41. The handlers own it.
class IdempotentSaves {
public:
    // A whole JSON body rather than the bare sentence, so that it can be sent as it is, by serve()
    // here and by a row of the server failure test.
    static inline const QByteArray keyReusedDetail =
        "{\"detail\": \"Cette clé d'idempotence a déjà servi pour une autre demande\"}";

    // Both handlers capture the shared pointer, so the state outlives this call, and the pointer
    // returned to the test reaches the same counter and flag that the handlers use.
    static std::shared_ptr<IdempotentSaves> install(FakeBackOffice& backOffice) {
        auto saves = std::make_shared<IdempotentSaves>();
        backOffice.handle("POST", createPath, [saves](const RecordedRequest& request) {
            // The callback runs only when serve() meets a new key. The post-increment numbers the
            // first creation 41 + 0 = 41 and the next one 42. Capturing by reference is enough
            // because serve() calls it before returning.
            return saves->serve(request, [&saves = *saves] { return ScriptedAnswer{201, pendingBody(41 + saves.m_created++)}; });
        });
        // Only the first created invoice can be updated here. Updates share the key table with
        // creations, so an update sent under the creation's key with another body would get the
        // 422.
        backOffice.handle("PUT", updatePath(41), [saves](const RecordedRequest& request) {
            return saves->serve(request, [] { return ScriptedAnswer{200, pendingBody(41)}; });
        });
        return saves;
    }

    // Counts creations carried out, not requests received: a creation sent twice under one key
    // still counts as 1.
    int created() const { return m_created; }
    // The next request is carried out, but its answer never leaves.
    void loseNextAnswer() { m_loseNext = true; }

private:
    // For example, key K with quantity 1 is carried out and its 201 is kept. K again with the same
    // body gets that same 201, with the same id, and nothing is created. K with quantity 2 gets
    // the 422.
    ScriptedAnswer serve(const RecordedRequest& request, const std::function<ScriptedAnswer()>& carryOut) {
        const QByteArray key = request.header("Idempotency-Key");
        if (const auto kept = m_byKey.constFind(key); kept != m_byKey.constEnd())
            return kept->first == request.body ? kept->second : ScriptedAnswer{422, keyReusedDetail};
        // The answer is stored before it may be cut, which is what lets a resent request learn the
        // outcome of the lost one. std::exchange clears the flag while reading it, so a single
        // answer is lost. A repeated key returns earlier and leaves the flag set.
        const ScriptedAnswer answer = carryOut();
        m_byKey.insert(key, {request.body, answer});
        if (std::exchange(m_loseNext, false))
            return ScriptedAnswer::cut();
        return answer;
    }

    int m_created = 0;
    bool m_loseNext = false;
    // Maps a key to the body it first came with and the answer given then. The body is kept to
    // tell a repeat from another request.
    QHash<QByteArray, std::pair<QByteArray, ScriptedAnswer>> m_byKey;
};

// Id 7 is the "client_id" that the expected request body and pendingBody() both carry.
Client chosenClient() {
    return Client::fromJson(Json{{"id", 7}, {"code", "C7"}, {"name", "Boulangerie Martin"}, {"city", "Lyon"}});
}

// The id is worked into several texts: article(2, "4") holds "2", "Article 2" and "A2". The price
// stays text here and becomes a number in the request, where "4" is written 4.0.
Article article(int id, const QString& price) {
    return Article{QString::number(id), QStringLiteral("Article %1").arg(id), price, QStringLiteral("A%1").arg(id), 1,
                   Vat{QStringLiteral("20.00"), QStringLiteral("4")}};
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name, which then runs once for each row and reads its values with QFETCH.
class TestInvoiceSave : public MainWindowTest {
    Q_OBJECT
public:
    TestInvoiceSave() : MainWindowTest(Start::InvoiceEntry) {}

private:
    // The default answers: creation and update both succeed with id 41. A test that needs another
    // outcome calls answer() again for the same method and path.
    void scriptBackOffice() override {
        m_backOffice->answer("POST", createPath, 201, pendingBody(41));
        m_backOffice->answer("PUT", updatePath(41), 200, pendingBody(41));
    }

    ControllerRegistry& registry() { return m_main->registry; }
    SnackBar& bar() { return *m_main->window.snackBar(); }
    // Gives an empty string when no message is showing, so QTRY_COMPARE can poll it before the
    // message appears.
    QString shownText() { return bar().current() ? bar().current()->text : QString(); }
    void press(Qt::Key key) { KeyHelpers::press(m_main->home(), key); }

    // A line holding `article` with this quantity, added the grid's way.
    ArticleLinePtr addLine(const Article& article, const QString& quantity) {
        // The quantity is typed before the article is put on the line. The returned pointer lets a
        // test go on editing the same line after a save.
        ArticleLinePtr line = TableService(registry()).addNewLine();
        line->quantityBuffer.setText(quantity);
        registry().get<TableController>().updateLine(*line, article);
        return line;
    }
    // The selection is passed as a function because the fixture runs it and waits for what it
    // brings in. QVERIFY returns from this helper only, so after a failure here the calling test
    // still continues.
    void chooseClient() {
        QVERIFY(MainWindowFixture::chooseClientAndWaitForUnpaidInvoices(
            *m_backOffice, [this] { registry().get<ClientController>().selectClient(chosenClient()); }));
    }

private Q_SLOTS:
    // The first save of a new invoice creates it; the next save of the same entry updates it.
    void f9CreatesThenUpdatesTheSameInvoice() {
        chooseClient();
        addLine(article(1, QStringLiteral("12.5")), QStringLiteral("2"));
        press(Qt::Key_F9);
        // The escapes spell the first accent as "e" plus a combining mark and the second as a
        // single character. QString compares code units, so a text that looks the same but is
        // composed differently would not match.
        QTRY_COMPARE(shownText(), QStringLiteral("Facture en attente cre\u0301\u00e9e"));
        QCOMPARE(bar().current()->kind, SnackBar::Kind::Success);
        QCOMPARE(m_backOffice->requestsTo("POST", createPath).size(), 1);
        QVERIFY(!registry().get<AppController>().loading());

        bar().expireCurrent();
        press(Qt::Key_F9);
        QTRY_COMPARE(shownText(), QStringLiteral("Facture mise \u00e0 jour"));
        const QList<RecordedRequest> updates = m_backOffice->requestsTo("PUT", updatePath(41));
        QCOMPARE(updates.size(), 1);
        // The id came from the creation's answer, so finding it in the update shows that the first
        // save left its id with the entry. The POST count below must then still be 1.
        QVERIFY(updates.front().body.contains(R"("order_id":41,)"));
        QCOMPARE(m_backOffice->requestsTo("POST", createPath).size(), 1);
    }

    // Covers a cancelled line too: the line with quantity 3 stays and a counter-line with -3
    // follows it directly, ahead of article 2, although that article was added before the
    // cancellation.
    void theSavedBodyHoldsEveryLineWithAnArticle() {
        chooseClient();
        ArticleLinePtr cancelled = addLine(article(1, QStringLiteral("12.5")), QStringLiteral("3"));
        addLine(article(2, QStringLiteral("4")), QStringLiteral("2"));
        QVERIFY(TableService(registry()).insertDeleteLineAfterLine(cancelled));
        registry().get<InvoiceCommentController>().setComment(QStringLiteral("Livrer lundi"));
        registry().get<ClientController>().dueDateBuffer.setText(QStringLiteral("31/03/2025"));
        press(Qt::Key_F9);
        QTRY_COMPARE(m_backOffice->requestsTo("POST", createPath).size(), 1);
        // A byte-for-byte comparison, so it also pins the order of the fields and lines,
        // quantities as integers, prices as decimals, and "order_id" as null while the invoice has
        // no id yet.
        QCOMPARE(m_backOffice->requestsTo("POST", createPath).front().body,
                 QByteArray(R"({"client_id":7,"items":[)"
                            R"({"articleId":1,"quantity":3,"articleUnitPrice":12.5},)"
                            R"({"articleId":1,"quantity":-3,"articleUnitPrice":12.5},)"
                            R"({"articleId":2,"quantity":2,"articleUnitPrice":4.0}],)"
                            R"("order_id":null,"comment":"Livrer lundi","due_date":"31/03/2025"})"));
    }

    // F1 drops the lines entered only once the cashier confirmed it; "Annuler", where the focus
    // starts, and Escape keep the invoice. An invoice without an article is dropped at once.
    void f1AsksBeforeDroppingTheLines_data() {
        QTest::addColumn<bool>("withLine");
        QTest::addColumn<QList<Qt::Key>>("answer");
        QTest::addColumn<bool>("dropped");
        // The answer list is empty because no question is expected in this row; the keys in the
        // other rows are sent to the dialog in turn.
        QTest::newRow("no line: at once") << false << QList<Qt::Key>{} << true;
        QTest::newRow("Enter on Annuler") << true << QList<Qt::Key>{Qt::Key_Return} << false;
        QTest::newRow("Escape") << true << QList<Qt::Key>{Qt::Key_Escape} << false;
        QTest::newRow("Tab, Enter on Confirmer") << true << QList<Qt::Key>{Qt::Key_Tab, Qt::Key_Return} << true;
    }
    void f1AsksBeforeDroppingTheLines() {
        QFETCH(bool, withLine);
        QFETCH(QList<Qt::Key>, answer);
        QFETCH(bool, dropped);
        chooseClient();
        if (withLine)
            addLine(article(1, QStringLiteral("12.5")), QStringLiteral("2"));
        press(Qt::Key_F1);
        if (withLine) {
            QTRY_VERIFY(OverrideQuestion::shown());
            OverrideDialog& question = *OverrideQuestion::shown();
            QCOMPARE(OverrideQuestion::text(question), OverrideDialog::resetQuestion);
            QVERIFY(question.cancelButton()->hasFocus());
            QVERIFY(registry().get<ClientController>().client()); // nothing dropped while asking
            QVERIFY(OverrideQuestion::answer(answer));
        } else {
            QVERIFY(!OverrideQuestion::shown());
        }
        // Client and lines must go or stay together. In the row without a line the table is empty
        // in any case, so there the client is what shows the reset.
        QCOMPARE(!registry().get<ClientController>().client(), dropped);
        QCOMPARE(registry().get<TableController>().isEmpty(), dropped);
    }

    // Each row lists its messages in the order they must appear. A missing client gives two, and
    // they differ in how the accent is composed as well as in the prefix.
    void refusedSavesSendNothing_data() {
        QTest::addColumn<bool>("withClient");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("no client") << false << QStringLiteral("1")
                                   << QStringList{QStringLiteral("Veuillez sélectionner un client"),
                                                  QStringLiteral("Exception: Veuillez se\u0301lectionner un client")};
        QTest::newRow("only the empty line")
            << true << QString()
            << QStringList{QStringLiteral("Exception: Veuillez se\u0301lectionner au moins un article")};
        QTest::newRow("quantity not a number")
            << true << QStringLiteral("2.5")
            << QStringList{QStringLiteral("Exception: Format de nombre entier invalide : \"2.5\"")};
    }
    void refusedSavesSendNothing() {
        QFETCH(bool, withClient);
        QFETCH(QString, quantity);
        QFETCH(QStringList, messages);
        if (withClient)
            chooseClient();
        // The line is first built with a valid quantity and the text is replaced afterwards, so
        // "2.5" is first met as a number when the save reads it. A null quantity means that no
        // article line is added.
        if (!quantity.isEmpty())
            addLine(article(1, QStringLiteral("12.5")), QStringLiteral("1"))->quantityBuffer.setText(quantity);
        // An empty line at the end is present in all rows. Where it is the sole line, the save is
        // refused for lack of an article; after a line with "2.5", the quantity is what gets
        // reported.
        TableService(registry()).addNewLine();
        press(Qt::Key_F12);
        for (const QString& message : messages) {
            QTRY_COMPARE(shownText(), message);
            QCOMPARE(bar().current()->kind, SnackBar::Kind::Error);
            bar().expireCurrent();
        }
        // Rows that choose a client expect an empty list as well, so what the client selection
        // itself loads must not count as an action.
        QVERIFY(MainWindowFixture::requestsOfActions(*m_backOffice).isEmpty());
        QVERIFY(!registry().get<AppController>().loading());
    }

    void aServerFailureIsWrappedAndChangesNothing_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("shown");
        // The server's "detail" is shown behind two "Exception: " prefixes, so "Base indisponible"
        // becomes "Exception: Exception: Base indisponible".
        QTest::newRow("server error") << 500 << QByteArray(R"({"detail": "Base indisponible"})")
                                      << QStringLiteral("Exception: Exception: Base indisponible");
        // A refusal carries no record: its detail is what the cashier must read.
        QTest::newRow("key reused for another save")
            << 422 << IdempotentSaves::keyReusedDetail
            << QStringLiteral("Exception: Exception: Cette clé d'idempotence a déjà servi pour une autre demande");
    }
    void aServerFailureIsWrappedAndChangesNothing() {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QString, shown);
        m_backOffice->answer("POST", createPath, status, answer);
        chooseClient();
        addLine(article(1, QStringLiteral("12.5")), QStringLiteral("1"));
        // Counted before the save, so the comparison at the end shows that the failure neither
        // removed nor added a line. The id must also stay 0, the value for an entry with no
        // pending invoice, so that a later save still creates.
        const std::size_t lineCount = registry().get<TableController>().lines().size();
        press(Qt::Key_F9);
        QTRY_COMPARE(shownText(), shown);
        QVERIFY(!registry().get<AppController>().loading());
        QCOMPARE(registry().get<ClientController>().invoicePendingId(), 0);
        QCOMPARE(registry().get<TableController>().lines().size(), lineCount);
    }

    // F9 and F12 while the first save waits for the server send nothing more; once it is
    // answered, F12 continues into the payment choice with the saved pending invoice.
    void aSaveWaitingBlocksFurtherSaves() {
        // Stays empty until the payment choice is opened, which tells "not opened" apart from any
        // id. The callback below replaces the payment choice and writes to this local by
        // reference, so it must not run once the test has ended.
        std::optional<qint64> paymentFor;
        registry().get<InvoicePendingService>().setPaymentChoice(
            [&paymentFor](QWidget*, const InvoicePending& pending) { paymentFor = pending.id; });
        chooseClient();
        addLine(article(1, QStringLiteral("12.5")), QStringLiteral("1"));
        m_backOffice->holdAnswers();
        press(Qt::Key_F12);
        // The creation must have reached the server before the further keys are pressed; otherwise
        // they would not meet a save that is waiting.
        QTRY_COMPARE(m_backOffice->heldCount(), 1);
        QVERIFY(registry().get<AppController>().loading());
        press(Qt::Key_F9);
        press(Qt::Key_F12);
        QVERIFY(registry().get<InvoicePendingService>().isSaving());
        m_backOffice->releaseHeld();
        QTRY_COMPARE(paymentFor, std::optional<qint64>(41));
        // Counts actions of any kind, so neither a second creation nor an update may have slipped
        // out before or after the release.
        QCOMPARE(MainWindowFixture::requestsOfActions(*m_backOffice).size(), 1);
    }

    // A new invoice started while the creation waits is another entry: it does not take over
    // the created id, so its own first save creates.
    void aNewInvoiceForgetsTheCreatedId() {
        chooseClient();
        addLine(article(1, QStringLiteral("12.5")), QStringLiteral("1"));
        m_backOffice->holdAnswers();
        press(Qt::Key_F9);
        QTRY_COMPARE(m_backOffice->heldCount(), 1);
        press(Qt::Key_F1);
        QVERIFY(OverrideQuestion::confirm());
        // The new entry has its client before the old answer is released, so the late answer
        // arrives while another invoice is open. Its success message still appears, but the id
        // must not be attached to this entry.
        chooseClient();
        m_backOffice->releaseHeld();
        QTRY_COMPARE(shownText(), QStringLiteral("Facture en attente cre\u0301\u00e9e"));
        QCOMPARE(registry().get<ClientController>().invoicePendingId(), 0);

        press(Qt::Key_F9); // refused: the new invoice has no line; the created id stays unused
        addLine(article(1, QStringLiteral("12.5")), QStringLiteral("1"));
        // Forgets the first creation, so the count of 1 below stands for the new invoice's own
        // save. The scripted answer gives 41 again, hence the POST count is needed to show that
        // this id was not taken from the earlier one.
        m_backOffice->clearRequests();
        press(Qt::Key_F9);
        QTRY_COMPARE(registry().get<ClientController>().invoicePendingId(), 41);
        QCOMPARE(m_backOffice->requestsTo("POST", createPath).size(), 1);
        press(Qt::Key_F1);
        QVERIFY(OverrideQuestion::confirm());
        QCOMPARE(registry().get<ClientController>().invoicePendingId(), 0);
    }

    // A save whose answer was lost says that nobody knows whether it was recorded. Saving the
    // same entry again is the same action for the server (same key); a new invoice is another.
    void aLostAnswerKeepsTheSaveKeyForTheRetry() {
        m_backOffice->answer("POST", createPath, ScriptedAnswer::cut());
        chooseClient();
        addLine(article(1, QStringLiteral("12.5")), QStringLiteral("1"));
        // Both attempts lose their answer. The second first announces that it is resending, then
        // ends with the same unknown outcome; the number of creations received is 1 after the
        // first round and 2 after the second.
        for (int attempt = 1; attempt <= 2; ++attempt) {
            press(Qt::Key_F9);
            if (attempt == 2) {
                QTRY_COMPARE(shownText(), Submission<OrderDTO>::resendingText);
                bar().expireCurrent();
            }
            QTRY_COMPARE(shownText(), "Exception: Exception: " + HttpTransport::unknownOutcomeText);
            QCOMPARE(m_backOffice->requestsTo("POST", createPath).size(), attempt);
            bar().expireCurrent();
        }
        // The new invoice gets the same client, article and quantity on purpose: with equal
        // content, a different key can come only from its being another entry.
        press(Qt::Key_F1);
        QVERIFY(OverrideQuestion::confirm());
        chooseClient();
        addLine(article(1, QStringLiteral("12.5")), QStringLiteral("1"));
        press(Qt::Key_F9);
        QTRY_COMPARE(m_backOffice->requestsTo("POST", createPath).size(), 3);

        const QList<RecordedRequest> creates = m_backOffice->requestsTo("POST", createPath);
        const QByteArray firstKey = creates.at(0).header("Idempotency-Key");
        // Without this check, two requests that both lacked the header would compare as equal and
        // pass.
        QVERIFY(!firstKey.isEmpty());
        QCOMPARE(creates.at(1).header("Idempotency-Key"), firstKey);
        QVERIFY(creates.at(2).header("Idempotency-Key") != firstKey);
    }

    void aLostCreationEditedThenSavedTwiceMakesOnePendingInvoice_data() {
        QTest::addColumn<int>("saveKey");
        QTest::newRow("F9") << int(Qt::Key_F9);
        QTest::newRow("F12") << int(Qt::Key_F12);
    }
    // The creation is carried out but its answer is lost; the cashier corrects a quantity and
    // saves twice. The first of those saves must learn what became of the lost one: it sends
    // that body again, unchanged, under its key, and the server answers with the pending invoice
    // it made. Only then does the correction go out, as an update of that pending invoice. The
    // payment choice waits for the correction: it would take the amount of the uncorrected one.
    void aLostCreationEditedThenSavedTwiceMakesOnePendingInvoice() {
        QFETCH(int, saveKey);
        std::optional<qint64> paymentFor;
        registry().get<InvoicePendingService>().setPaymentChoice(
            [&paymentFor](QWidget*, const InvoicePending& pending) { paymentFor = pending.id; });
        // Replaces fixed answers with a server that remembers keys. The loss is armed before the
        // first save, so invoice 41 exists on the server while the cashier is told that the
        // outcome is unknown.
        const std::shared_ptr<IdempotentSaves> server = IdempotentSaves::install(*m_backOffice);
        server->loseNextAnswer();
        chooseClient();
        ArticleLinePtr line = addLine(article(1, QStringLiteral("12.5")), QStringLiteral("1"));
        press(Qt::Key(saveKey));
        QTRY_COMPARE(shownText(), "Exception: Exception: " + HttpTransport::unknownOutcomeText);
        bar().expireCurrent();

        // From here the entry differs from the body that was lost: quantity 2 on screen, 1 in the
        // earlier request.
        line->quantityBuffer.setText(QStringLiteral("2"));
        press(Qt::Key(saveKey));
        // One key press yields three messages in turn: resending, created, and changes not saved.
        // The id 41 comes from the kept answer, and the payment choice stays closed even when the
        // key was F12.
        QTRY_COMPARE(shownText(), Submission<OrderDTO>::resendingText);
        QCOMPARE(bar().current()->kind, SnackBar::Kind::NotFound);
        bar().expireCurrent();
        QTRY_COMPARE(shownText(), InvoicePendingService::createdText);
        bar().expireCurrent();
        QTRY_COMPARE(shownText(), InvoicePendingService::changesNotSavedText);
        QCOMPARE(registry().get<ClientController>().invoicePendingId(), 41);
        QCOMPARE(paymentFor, std::nullopt);
        QVERIFY(!registry().get<AppController>().loading());
        bar().expireCurrent();

        press(Qt::Key(saveKey));
        QTRY_COMPARE(shownText(), InvoicePendingService::updatedText);
        // Three saves gave two POSTs with equal key and body, then one PUT, while the server
        // created a single invoice. The PUT carries quantity 2 together with id 41.
        QCOMPARE(server->created(), 1);
        const QList<RecordedRequest> creates = m_backOffice->requestsTo("POST", createPath);
        QCOMPARE(creates.size(), 2);
        QCOMPARE(creates.at(1).header("Idempotency-Key"), creates.at(0).header("Idempotency-Key"));
        QCOMPARE(creates.at(1).body, creates.at(0).body);
        const QList<RecordedRequest> updates = m_backOffice->requestsTo("PUT", updatePath(41));
        QCOMPARE(updates.size(), 1);
        QVERIFY(updates.front().body.contains(R"("quantity":2,)"));
        QVERIFY(updates.front().body.contains(R"("order_id":41,)"));
        if (saveKey == Qt::Key_F12)
            QCOMPARE(paymentFor, std::optional<qint64>(41));
    }

    // The server ends the session while an invoice is typed: F9 opens the login form over the
    // invoice; logged in again, the cashier finds the invoice and the focus as they were, and
    // F9 saves it, its three lines included.
    void anExpiredSessionIsRenewedOverTheInvoice() {
        chooseClient();
        for (const int id : {1, 2, 3})
            addLine(article(id, QStringLiteral("10")), QStringLiteral("1"));
        ArticleLinePtr last = TableService(registry()).addNewLine();
        // Puts the focus in an identifiable place, the code field of the empty fourth line, so the
        // test can later tell whether closing the login form brought it back there.
        last->articleCodeFocus().requestFocus();
        QTRY_VERIFY(last->articleCodeFocus().hasFocus());
        QWidget* focused = QApplication::focusWidget();
        const QWidget* home = &m_main->home();
        m_backOffice->answer("POST", createPath, 401, R"({"message": "Token : Expired token"})");
        m_backOffice->answer("POST", loginPath, 200, R"({"token": "jeton-2"})");

        press(Qt::Key_F9);
        SessionLoginDialog* overlay = nullptr;
        // The assignment sits inside the polled condition, so the pointer is read afresh at each
        // try until the form exists and is the active modal window.
        QTRY_VERIFY((overlay = m_main->window.sessionLogin()) && QApplication::activeModalWidget() == overlay);
        QVERIFY(!registry().get<TokenController>().token());
        // Comparing the widget's address shows that the same home page is still in place behind
        // the form, not a rebuilt one that would have lost the entry.
        QCOMPARE(m_main->window.rootWidget(), home);
        LoginPage& login = *overlay->loginPage();
        QTRY_VERIFY(login.usernameInput()->hasFocus());
        // From now on creation succeeds. The refused save is not sent again after the login, which
        // is why the total further down is 2: the refused request and the new F9.
        m_backOffice->answer("POST", createPath, 201, pendingBody(41));
        // Selecting the content first makes the typed name replace whatever the field already
        // holds. Return then leads from name to password to button, and each step waits for the
        // focus before going on.
        login.usernameInput()->selectAll();
        KeyHelpers::typeText(login, QStringLiteral("marie"));
        KeyHelpers::press(login, Qt::Key_Return);
        QTRY_VERIFY(login.passwordInput()->hasFocus());
        KeyHelpers::typeText(login, QStringLiteral("s3cret"));
        KeyHelpers::press(login, Qt::Key_Return);
        QTRY_VERIFY(login.loginButton()->hasFocus());
        KeyHelpers::press(login, Qt::Key_Return);

        QTRY_VERIFY(!m_main->window.sessionLogin());
        QCOMPARE(registry().get<TokenController>().token(), std::optional<QString>(QStringLiteral("jeton-2")));
        QCOMPARE(m_main->window.rootWidget(), home);
        QVERIFY(registry().get<ClientController>().client());
        QTRY_COMPARE(QApplication::focusWidget(), focused);
        // The first save still ends as a failure that asks the cashier to log in again, even
        // though the login has succeeded by now.
        QCOMPARE(shownText(), QStringLiteral("Exception: Exception: Reconnectez-vous"));
        bar().expireCurrent();

        press(Qt::Key_F9);
        QTRY_COMPARE(m_backOffice->requestsTo("POST", createPath).size(), 2);
        const RecordedRequest saved = m_backOffice->requestsTo("POST", createPath).last();
        QCOMPARE(saved.header("Authorization"), QByteArray("Bearer jeton-2"));
        for (const char* id : {R"("articleId":1,)", R"("articleId":2,)", R"("articleId":3,)"})
            QVERIFY(saved.body.contains(id));
        QTRY_COMPARE(shownText(), QStringLiteral("Facture en attente cre\u0301\u00e9e"));
    }

    // Giving up the renewed login leaves the invoice for the login screen.
    void givingUpTheRenewedLoginShowsTheLoginScreen() {
        chooseClient();
        addLine(article(1, QStringLiteral("10")), QStringLiteral("1"));
        m_backOffice->answer("POST", createPath, 401, R"({"message": "Token : Expired token"})");
        press(Qt::Key_F9);
        SessionLoginDialog* overlay = nullptr;
        QTRY_VERIFY((overlay = m_main->window.sessionLogin()) && QApplication::activeModalWidget() == overlay);
        // Escape closes the renewed login without a new token, so the window can't stay on the
        // invoice. Both the screen state and the actual root widget are checked.
        KeyHelpers::press(*overlay, Qt::Key_Escape);
        QTRY_COMPARE(m_main->window.rootScreen(), MainApp::RootScreen::Login);
        QVERIFY(qobject_cast<LoginPage*>(m_main->window.rootWidget()));
    }

    // The action bar's buttons run what their keys run: "Mettre en attente (F9)" saves.
    void theActionBarRepeatsTheFunctionKeys() {
        auto* bar = m_main->home().findChild<ActionList*>();
        QVERIFY(bar);
        QStringList labels;
        for (ActionButton* button : bar->buttons())
            labels << button->text();
        // Fixes the order of the buttons as well as their texts; the clicks below rely on it, with
        // index 3 for F9 and index 0 for F1.
        QCOMPARE(labels, (QStringList{QStringLiteral("Reinitialiser facture en cours (F1)"),
                                      QStringLiteral("Commandes en attente (F4)"),
                                      QStringLiteral("Saisir un commentaire (F6)"),
                                      QStringLiteral("Mettre en attente (F9)"), QStringLiteral("Règlement (F12)")}));
        chooseClient();
        addLine(article(1, QStringLiteral("12.5")), QStringLiteral("1"));
        bar->buttons()[3]->click();
        QTRY_COMPARE(shownText(), QStringLiteral("Facture en attente créée"));
        QCOMPARE(m_backOffice->requestsTo("POST", createPath).size(), 1);
        bar->buttons()[0]->click();
        QVERIFY(OverrideQuestion::confirm());
        QVERIFY(!registry().get<ClientController>().client());
    }

    // F6 opens the comment over the main window; what is typed is the comment at once, and
    // stays when the dialog is closed with Escape.
    void theCommentDialogEditsTheComment() {
        // Needs neither client nor line: the comment can be entered on an invoice that is still
        // empty.
        press(Qt::Key_F6);
        QTRY_VERIFY(qobject_cast<InvoiceCommentDialog*>(QApplication::activeModalWidget()));
        auto* dialog = qobject_cast<InvoiceCommentDialog*>(QApplication::activeModalWidget());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Saisir un commentaire"));
        QTRY_VERIFY(dialog->input()->hasFocus());
        KeyHelpers::typeText(*dialog, QStringLiteral("Livrer lundi"));
        // Read while the dialog is still open, which shows that typing writes straight to the
        // controller's buffer and that no confirmation is involved.
        QCOMPARE(registry().get<InvoiceCommentController>().commentBuffer.text(), QStringLiteral("Livrer lundi"));
        KeyHelpers::press(*dialog, Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(registry().get<InvoiceCommentController>().commentBuffer.text(), QStringLiteral("Livrer lundi"));
    }
};

// Supplies the program's entry point for this class. The moc file is included after it because the
// class with Q_OBJECT is defined in a source file, and its generated code needs the full
// definition.
KORVELL_TEST_MAIN(TestInvoiceSave)
#include "tst_invoice_save.moc"
