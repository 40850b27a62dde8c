/*
 * Drives the invoice email dialog from the click on Send to the message received, with a fake
 * back-office serving the PDF and a mail catcher taking the mail. EmailScreen builds the registry,
 * window and chosen client, and its open() gives the dialog whose widgets the tests operate. A
 * sending runs from the address check to the PDF request, then to the mail, and the failing cases
 * stop it at different steps. Outcomes arrive through the event loop, hence the timed waits.
 * Address and settings rules are also tested directly, without a screen.
 */
#include "api/api_service.h"
#include "components/dialogs/email_dialog.h"
#include "controllers/client_controller.h"
#include "controllers/token_controller.h"
#include "core/controller_registry.h"
#include "gui/screen_controllers/dialog_controller.h"
#include "gui/screen_services/invoice_dialogs_service.h"
#include "models/client.h"
#include "services/mail_address.h"
#include "services/smtp_mailer.h"
#include "services/smtp_settings.h"
#include "support/back_office_test.h"
#include "support/key_helpers.h"
#include "support/mail_catcher.h"
#include "support/back_office_answers.h"
#include "support/test_main.h"
#include "support/test_pdf.h"
#include "ui_kit/snack_bar.h"

#include <QApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTest>
#include <QThreadPool>

#include <memory>

namespace {


// The id and the number are tied to the tests: 41 selects the PDF path the fake back-office
// answers on, and the number is expected in the dialog title, the subject and the attachment's
// file name.
Invoice invoice() {
    Invoice invoice;
    invoice.id = 41;
    invoice.number = QStringLiteral("FA-2025-0041");
    invoice.date = QStringLiteral("02/03/2025");
    invoice.dueDate = QStringLiteral("31/03/2025");
    invoice.totalWithTax = QStringLiteral("120.00");
    invoice.remainingAmount = QStringLiteral("80.00");
    return invoice;
}

// The main window's stand-in with its message bar, over a registry whose .env names the
// back-office and, when given, a mail server; client "Boulangerie Martin" is chosen.
struct EmailScreen {
    // Declared before the window so that it is destroyed after it: the widgets go while the
    // controllers they were opened with still exist. The bar belongs to the window, its Qt parent,
    // and is not deleted here.
    ControllerRegistry registry;
    QWidget window;
    SnackBar* bar = new SnackBar(&window);

    // An empty smtpUrl stands for an installation without a mail server. The settings come from
    // this hash alone, so each test picks its own server.
    EmailScreen(const FakeBackOffice& backOffice, const QString& smtpUrl)
        : registry(Env(QHash<QString, QString>{{Env::backOfficeUrlKey, backOffice.baseUrl()},
                                               {SmtpSettings::urlKey, smtpUrl},
                                               {SmtpSettings::fromKey, QStringLiteral("caisse@korvell.test")}})) {
        registry.get<TokenController>().setToken(QStringLiteral("jeton"));
        registry.get<DialogController>().setMainWindow(&window);
        // The email given here is what the dialog proposes as recipient, and the name is what the
        // success message quotes. Tests that type no address therefore send to this one.
        registry.get<ClientController>().selectClient(Client::fromJson(
            Json{{"id", 7}, {"code", "C7"}, {"name", "Boulangerie Martin"}, {"city", "Lyon"},
                 {"email", "compta@boulangerie-martin.fr"}}));
        window.resize(1280, 800);
        window.show();
    }
    // The body runs before the members are destroyed, so the dialogs still open go first, with
    // both window and registry alive. findChildren returns a list of its own, which the deletions
    // do not disturb.
    ~EmailScreen() {
        for (QDialog* dialog : window.findChildren<QDialog*>())
            delete dialog;
    }

    // The dialog is looked up once the service has returned, so opening must not block until the
    // dialog closes. The result is null when no dialog was opened.
    EmailDialog* open() {
        registry.get<InvoiceDialogsService>().showEmailDialog(&window, invoice());
        return window.findChild<EmailDialog*>();
    }
    QString shown() const { return bar->current() ? bar->current()->text : QString(); }
};

// The counterpart of EmailScreen::shown() for the dialog's own bar. Failures are expected here and
// the success message on the window's bar; both helpers give an empty string when no message is
// up.
QString shownIn(const QDialog& dialog) {
    const SnackBar* bar = dialog.findChild<SnackBar*>();
    return bar && bar->current() ? bar->current()->text : QString();
}

// Removes the proposed address first, then sends real key presses, so the text goes through the
// input as a user's would. An empty address just leaves the input empty.
void typeRecipient(EmailDialog& dialog, const QString& address) {
    dialog.recipientInput()->selectAll();
    dialog.recipientInput()->del();
    dialog.recipientInput()->setFocus();
    KeyHelpers::typeText(*dialog.recipientInput(), address);
}

} // namespace

class TestInvoiceEmail : public BackOfficeTest {
    Q_OBJECT
private Q_SLOTS:
    // This slot hides the base class's slot of the same name, so the base has to be called
    // explicitly. If the catcher does not start, Qt Test runs none of the test functions.
    void initTestCase() {
        BackOfficeTest::initTestCase();
        QVERIFY(m_catcher.start());
    }

    // The invoice reaches the address typed, its PDF attached byte for byte; the success
    // message names the client, whatever the address.
    void sendsTheInvoiceToTheAddressTyped() {
        const QByteArray pdf = TestPdf::bytes(2);
        backOffice().answer("GET", invoicePdfPath(41), 200, pdf, "application/pdf");
        EmailScreen screen(backOffice(), m_catcher.url());
        EmailDialog* dialog = screen.open();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Envoi de la facture FA-2025-0041"));
        QCOMPARE(dialog->recipientInput()->text(), QStringLiteral("compta@boulangerie-martin.fr"));
        // The catcher is shared by all the tests of the run, so only the difference from this
        // count says what this one sent.
        const qsizetype before = m_catcher.messages().size();
        typeRecipient(*dialog, QStringLiteral("gerant@exemple.fr"));
        dialog->sendButton()->click();
        // Checked right after the click, before the event loop turns again: the dialog must be
        // marked as sending, and its button off, by the time click() returns.
        QVERIFY(dialog->sending());
        QVERIFY(dialog->progress()->isVisible());
        QVERIFY(!dialog->sendButton()->isEnabled());
        // Closing may delete the dialog, so it is watched through a QPointer, which turns null on
        // deletion. The wait accepts either end, hidden or deleted.
        QPointer<EmailDialog> watched(dialog);
        QTRY_VERIFY_WITH_TIMEOUT(!watched || !watched->isVisible(), 30000);
        QCOMPARE(screen.shown(), QStringLiteral("Mail envoyé à Boulangerie Martin"));

        const QList<QByteArray> messages = m_catcher.messages();
        QCOMPARE(messages.size(), before + 1);
        const ReceivedMail mail(messages.last());
        // Both X-RcptTo and To must carry the address typed, not the one proposed from the client.
        QCOMPARE(mail.header("X-RcptTo"), QByteArray("gerant@exemple.fr"));
        QCOMPARE(mail.header("X-MailFrom"), QByteArray("caisse@korvell.test"));
        QCOMPARE(mail.header("To"), QByteArray("gerant@exemple.fr"));
        QCOMPARE(mail.header("Subject"), QByteArray("Facture FA-2025-0041"));
        // The order counts: the text comes first and the PDF second. The attachment is decoded
        // before it is compared with the bytes the back-office served.
        QCOMPARE(mail.parts.size(), 2);
        QVERIFY(mail.parts[0].contentType.startsWith("text/plain"));
        QVERIFY(mail.parts[0].body.contains("Bonjour"));
        QCOMPARE(mail.parts[1].contentType, QByteArray("application/pdf"));
        QVERIFY(mail.parts[1].contentDisposition.contains("facture-FA-2025-0041.pdf"));
        QCOMPARE(mail.parts[1].decoded(), pdf);
        QCOMPARE(backOffice().requestsTo("GET", invoicePdfPath(41)).size(), 1);
    }

    // A refused recipient: the reason in the dialog, which stays open with what was typed.
    void refusedRecipientKeepsTheDialogOpen() {
        backOffice().answer("GET", invoicePdfPath(41), 200, TestPdf::bytes(1), "application/pdf");
        EmailScreen screen(backOffice(), m_catcher.url());
        EmailDialog* dialog = screen.open();
        const qsizetype before = m_catcher.messages().size();
        // This is the one address the catcher was built to refuse. The PDF is served normally, so
        // the failure can only come from the mail step.
        typeRecipient(*dialog, QStringLiteral("inconnu@exemple.fr"));
        dialog->sendButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->sending(), 30000);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->recipientInput()->text(), QStringLiteral("inconnu@exemple.fr"));
        QVERIFY(dialog->sendButton()->isEnabled());
        QVERIFY2(shownIn(*dialog).startsWith(QStringLiteral("Envoi impossible : destinataire refusé")),
                 qPrintable(shownIn(*dialog)));
        // The window's bar stays empty, since a failure belongs to the dialog, and the unchanged
        // count shows that no message was taken.
        QCOMPARE(screen.shown(), QString());
        QCOMPARE(m_catcher.messages().size(), before);
    }

    // An error page instead of the PDF is not sent as if it were the invoice.
    void noPdfNoMail() {
        backOffice().answer("GET", invoicePdfPath(41), 404, "<html>Facture inconnue</html>", "text/html");
        EmailScreen screen(backOffice(), m_catcher.url());
        EmailDialog* dialog = screen.open();
        const qsizetype before = m_catcher.messages().size();
        // No address is typed: the client's own is valid, so the sending gets past the address
        // check and fails on the 404.
        dialog->sendButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->sending(), 30000);
        QVERIFY(dialog->isVisible());
        QVERIFY(shownIn(*dialog).startsWith(EmailDialog::failurePrefix));
        QCOMPARE(m_catcher.messages().size(), before);
    }

    void unreachableServerIsReported() {
        backOffice().answer("GET", invoicePdfPath(41), 200, TestPdf::bytes(1), "application/pdf");
        // A port nothing listens on: the fake back-office's, which speaks HTTP, not SMTP, is
        // not suitable; port 1 on loopback refuses at once.
        EmailScreen screen(backOffice(), QStringLiteral("smtp://127.0.0.1:1"));
        EmailDialog* dialog = screen.open();
        dialog->sendButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->sending(), 30000);
        QCOMPARE(shownIn(*dialog), EmailDialog::failurePrefix + QStringLiteral("serveur de messagerie injoignable"));
        QVERIFY(dialog->isVisible());
    }

    // Mail is sent on a thread of its own: it goes out while every shared worker is busy (each
    // reading a large answer of the back-office).
    void mailGoesOutWhileTheSharedWorkersAreBusy() {
        QThreadPool& shared = *QThreadPool::globalInstance();
        const int workers = shared.maxThreadCount();
        // Each blocked worker adds one to busy, then waits on release. With 8 workers, taking 8
        // from busy proves that the 8 threads are all held.
        QSemaphore busy;
        QSemaphore release;
        for (int i = 0; i < workers; ++i)
            shared.start([&] {
                busy.release();
                release.acquire();
            });
        // Runs on every way out, including the early return of a failed QVERIFY. It is declared
        // after the semaphores, so it is destroyed before them: the workers hold references to
        // both and must have finished by then.
        const auto freeWorkers = qScopeGuard([&] {
            release.release(workers);
            shared.waitForDone();
        });
        QVERIFY(busy.tryAcquire(workers, 10000));

        const SmtpSettings settings{QUrl(m_catcher.url()), {}, {}, QStringLiteral("caisse@korvell.test")};
        const MailMessage message{QStringLiteral("compta@exemple.fr"), QStringLiteral("Facture FA-2025-0041"),
                                  QStringLiteral("Bonjour"), QStringLiteral("facture.pdf"), "application/pdf",
                                  TestPdf::bytes(1)};
        const qsizetype before = m_catcher.messages().size();
        std::optional<QString> failure;
        bool sent = false;
        QObject context;
        SmtpMailer::send(
            &context, settings, message, [&] { sent = true; }, [&](const QString& reason) { failure = reason; });
        // Either callback ends the wait, so a failure is reported at once with its reason instead
        // of after the full 30 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(sent || failure, 30000);
        QVERIFY2(sent, qPrintable(failure.value_or(QString())));
        QCOMPARE(m_catcher.messages().size(), before + 1);
    }

    void addressFormIsCheckedBeforeSending_data() {
        QTest::addColumn<QString>("address");
        QTest::newRow("empty") << QString();
        QTest::newRow("no domain") << QStringLiteral("gerant");
        QTest::newRow("one-label domain") << QStringLiteral("gerant@exemple");
        QTest::newRow("blank") << QStringLiteral("ger ant@exemple.fr");
        QTest::newRow("two addresses") << QStringLiteral("a@exemple.fr,b@exemple.fr");
        QTest::newRow("angle brackets") << QStringLiteral("<a@exemple.fr>");
    }
    void addressFormIsCheckedBeforeSending() {
        QFETCH(QString, address);
        EmailScreen screen(backOffice(), m_catcher.url());
        EmailDialog* dialog = screen.open();
        typeRecipient(*dialog, address);
        dialog->sendButton()->click();
        // The refusal is immediate, with no waiting, and the last check shows that it comes before
        // the PDF is requested.
        QVERIFY(!dialog->sending());
        QVERIFY(dialog->validationMessage()->isVisible());
        QCOMPARE(dialog->validationMessage()->text(), EmailDialog::invalidAddressText);
        QVERIFY(backOffice().requestsTo("GET", invoicePdfPath(41)).isEmpty());
    }

    void addressForms_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "compta@boulangerie-martin.fr" << true;
        QTest::newRow("plus and dots") << "jean.dupont+factures@mail.exemple.fr" << true;
        // Were the break accepted, what follows it could become a header line of its own, here a
        // second recipient in Bcc.
        QTest::newRow("line break") << "a@exemple.fr\r\nBcc: b@exemple.fr" << false;
        QTest::newRow("double dot") << "jean..dupont@exemple.fr" << false;
        QTest::newRow("semicolon") << "a@exemple.fr;b@exemple.fr" << false;
        QTest::newRow("accented domain") << "a@exemplé.fr" << false;
    }
    void addressForms() {
        QFETCH(QString, address);
        QFETCH(bool, valid);
        QCOMPARE(MailAddress::isValid(address), valid);
    }

    void enterInTheInputDoesNothing() {
        EmailScreen screen(backOffice(), m_catcher.url());
        EmailDialog* dialog = screen.open();
        // Key focus needs an active window, and activation arrives through the event loop. The
        // address proposed is valid, so if Enter triggered Send, a sending would start and the PDF
        // would be requested.
        QTRY_VERIFY(dialog->isActiveWindow());
        dialog->recipientInput()->setFocus();
        KeyHelpers::press(*dialog->recipientInput(), Qt::Key_Return);
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->sending());
        QVERIFY(backOffice().requestsTo("GET", invoicePdfPath(41)).isEmpty());
    }

    void withoutMailServerSendIsDisabled() {
        EmailScreen screen(backOffice(), QString());
        EmailDialog* dialog = screen.open();
        QVERIFY(!dialog->sendButton()->isEnabled());
        QCOMPARE(dialog->sendButton()->toolTip(), SmtpSettings::missingText);
        // The dialog is still read after this click, so closing it must hide it without deleting
        // it on the spot.
        dialog->cancelButton()->click();
        QVERIFY(!dialog->isVisible());
    }

    void settingsFromEnv_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("usable");
        QTest::addColumn<bool>("requiresTls");
        QTest::newRow("loopback") << "smtp://127.0.0.1:2525" << "caisse@korvell.fr" << true << false;
        QTest::newRow("localhost") << "smtp://localhost:25" << "caisse@korvell.fr" << true << false;
        QTest::newRow("ipv6 loopback") << "smtp://[::1]:25" << "caisse@korvell.fr" << true << false;
        QTest::newRow("remote host") << "smtp://mail.exemple.fr:587" << "caisse@korvell.fr" << true << true;
        QTest::newRow("remote address") << "smtp://192.168.1.20:587" << "caisse@korvell.fr" << true << true;
        QTest::newRow("smtps") << "smtps://127.0.0.1:465" << "caisse@korvell.fr" << true << true;
        QTest::newRow("not smtp") << "http://mail.exemple.fr" << "caisse@korvell.fr" << false << false;
        QTest::newRow("no host") << "smtp://" << "caisse@korvell.fr" << false << false;
        QTest::newRow("no sender") << "smtp://mail.exemple.fr:587" << "" << false << false;
    }
    void settingsFromEnv() {
        QFETCH(QString, url);
        QFETCH(QString, from);
        QFETCH(bool, usable);
        QFETCH(bool, requiresTls);
        const std::optional<SmtpSettings> settings = SmtpSettings::fromEnv(
            Env(QHash<QString, QString>{{SmtpSettings::urlKey, url}, {SmtpSettings::fromKey, from}}));
        QCOMPARE(settings.has_value(), usable);
        // The unusable rows give no settings, so their requiresTls value is just a filler and is
        // not compared.
        if (settings)
            QCOMPARE(settings->requiresTls(), requiresTls);
    }

private:
    // The list holds the recipients the catcher refuses; the other addresses used in the tests
    // must stay out of it.
    MailCatcher m_catcher{QStringList{QStringLiteral("inconnu@exemple.fr")}};
};

// The .moc include below is needed because the Q_OBJECT class is declared in a .cpp file: without
// it the class's meta-object code would not be linked.
KORVELL_TEST_MAIN(TestInvoiceEmail)
#include "tst_invoice_email.moc"
