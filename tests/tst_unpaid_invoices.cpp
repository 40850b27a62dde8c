/*
 * Drives the unpaid-invoice card of the main window and the dialogs reached from it: list, PDF
 * viewer, e-mail and payment. The server is scripted: a test registers its answers, then chooses a
 * client, which sends the query. showCard() waits for that answer, and openList() and openViewer()
 * build on it by clicking the card's own buttons. Dialogs are not handed back by the application,
 * so openDialog() looks for them among the visible top-level windows. Network results and window
 * changes arrive through the event loop, so they are awaited with a time limit rather than read at
 * once.
 */
#include "components/cards/single_unpaid_invoice.h"
#include "components/cards/unpaid_invoice_card.h"
#include "components/dialogs/email_dialog.h"
#include "components/dialogs/immediate_payment_dialog.h"
#include "components/dialogs/payment_choice_dialog.h"
#include "components/dialogs/pdf_dialog.h"
#include "components/dialogs/unpaid_invoices_dialog.h"
#include "controllers/app_controller.h"
#include "controllers/client_controller.h"
#include "core/date_service.h"
#include "core/document_folder.h"
#include "gui/screen_services/invoice_dialogs_service.h"
#include "models/client.h"
#include "services/unpaid_invoices_summary.h"
#include "support/back_office_test.h"
#include "support/invoice_entry_fixture.h"
#include "support/key_helpers.h"
#include "support/payment_fixture.h"
#include "support/back_office_answers.h"
#include "support/test_main.h"
#include "support/test_pdf.h"
#include "ui_kit/modal_dialog.h"
#include "ui_kit/snack_bar.h"
#include "ui_kit/theme.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QGraphicsEffect>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>


namespace {


// The default total and remaining amount differ, so a label or dialog showing the wrong one of the
// two is noticed.
Json invoiceJson(int id, const QString& dueDate, const QString& total = QStringLiteral("120.00"),
                 const QString& remaining = QStringLiteral("80.00")) {
    return PaymentFixture::unpaidInvoiceJson(id, dueDate, total, remaining);
}

// Due dates are counted from today because the card compares them with the current date; a
// negative number gives a day already gone.
QString dayFromToday(int days) { return DateService::getFormattedDate(QDate::currentDate().addDays(days)); }

// Makes a JSON array even for a single invoice, the form in which the tests send the list.
Json invoices(std::initializer_list<Json> list) { return Json(list); }

// Labels may hold rich text, so the markup is removed before comparing. A label that was not found
// gives an empty string, which makes the comparison fail instead of crashing.
QString plain(const QLabel* label) { return label ? QTextDocumentFragment::fromHtml(label->text()).toPlainText() : QString(); }

// Returns a visible dialog of the type or one derived from it, else null. A closed dialog can stay
// alive until it is deleted, so visibility is what counts as open; with QDialog as the type, any
// dialog matches.
template <typename Dialog> Dialog* openDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<Dialog*>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// The row's buttons are located by rectangle, not found as child widgets, so the click goes to the
// viewport at the centre of that rectangle.
void clickRowButton(UnpaidInvoicesList& list, int row, UnpaidInvoicesList::Action action) {
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.buttonRect(row, action).center());
}

// How the cashier presses one of the viewer's buttons: its function key, or Tab until the
// button has the focus and then Enter.
enum class Press { FunctionKey, TabThenEnter };

// Returns false when Tab does not bring the focus to the button, so the calling test fails there
// rather than on a missing effect later.
bool press(PdfDialog& viewer, QPushButton* button, Qt::Key functionKey, Press way) {
    if (way == Press::FunctionKey) {
        KeyHelpers::press(viewer, functionKey);
        return true;
    }
    // The limit of six ends the loop when the button cannot take the focus. A button that already
    // has it needs no Tab.
    for (int tabs = 0; tabs < 6 && viewer.focusWidget() != button; ++tabs)
        KeyHelpers::press(viewer, Qt::Key_Tab);
    if (viewer.focusWidget() != button)
        return false;
    KeyHelpers::press(viewer, Qt::Key_Return);
    return true;
}

// Lists the direct entries, folders included and without going into them, so a subfolder made by
// mistake shows up in the comparison.
QStringList filesUnder(const QString& folder) {
    QStringList files;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
        files << file.fileName();
    return files;
}

// A file that cannot be opened gives an empty array, which cannot equal the PDF bytes it is
// compared with.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The private slots are the tests. init() here hides the one of the base class and therefore has
// to call it.
class TestUnpaidInvoices : public MainWindowTest {
    Q_OBJECT
public:
    TestUnpaidInvoices() : MainWindowTest(Start::InvoiceEntry) {}

private:
    // Dereferenced without a test: the card must be in the window even while it is hidden, as its
    // shape is read in that state too.
    UnpaidInvoiceCard& card() const { return *m_main->window.findChild<UnpaidInvoiceCard*>(); }
    QString shownText() const { return InvoiceEntryFixture::shownText(*m_main); }

    // Chooses client 7 (balance "120.5") whose unpaid invoices are `list`, and waits for the card.
    bool showCard(const Json& list) {
        // Registered before the client is chosen, since choosing sends the query.
        backOffice().answer("GET", unpaidInvoicesPath(7), 200, body(list));
        m_main->registry.get<ClientLookup>().choose(Client::fromJson(
            Json{{"id", 7}, {"code", "C7"}, {"name", "Boulangerie Martin"}, {"city", "Lyon"}, {"balance", "120.5"}}));
        // qWaitFor() tests its condition before it waits, so this relies on the card being in
        // Loading as soon as choose() returns. Any other shape ends the wait; false means ten
        // seconds passed.
        return QTest::qWaitFor([this] { return card().shape() != UnpaidInvoiceCard::Shape::Loading; }, 10000);
    }

    // Needs two invoices or more, as the detail button belongs to the card of several invoices.
    // Returns null when the card does not settle or has no such button.
    UnpaidInvoicesDialog* openList(const Json& list) {
        if (!showCard(list))
            return nullptr;
        auto* detail = card().findChild<QPushButton*>(QStringLiteral("detailButton"));
        if (!detail)
            return nullptr;
        // No wait follows, so the list must be visible by the time click() returns.
        detail->click();
        return openDialog<UnpaidInvoicesDialog>();
    }

    // The viewer of `invoice`, opened from the card on `bytes` sent by the server, active.
    PdfDialog* openViewer(const Json& invoice, const QByteArray& bytes, int status = 200) {
        // Read from the invoice itself, so the scripted path and the card's request name the same
        // document.
        const int id = invoice["id"].get<int>();
        backOffice().answer("GET", invoicePdfPath(id), status, bytes, status == 200 ? "application/pdf" : "text/html");
        // A list of one, because the PDF button used below is on the single-invoice card.
        if (!showCard(invoices({invoice})))
            return nullptr;
        card().findChild<QPushButton*>(QStringLiteral("pdfButton"))->click();
        if (!QTest::qWaitFor([] { return openDialog<PdfDialog>() != nullptr; }, 10000))
            return nullptr;
        PdfDialog* viewer = openDialog<PdfDialog>();
        // Key presses need an active window; a viewer that does not become active is reported as
        // null.
        return QTest::qWaitForWindowActive(viewer) ? viewer : nullptr;
    }

    static bool waitUntilShown(const PdfDialog& viewer) {
        // pages() is tested first because it may be null; without pages the result is false at
        // once, with no wait.
        return viewer.pages() &&
               QTest::qWaitFor([&viewer] { return viewer.pages()->status() == PdfPages::Status::Ready; }, 10000);
    }

    // Replaced by init() for every test; replacing it deletes the previous folder with its
    // content.
    std::unique_ptr<QTemporaryDir> m_documents;

private Q_SLOTS:
    void init() {
        // Runs first because m_main is used below.
        MainWindowTest::init();
        m_documents = std::make_unique<QTemporaryDir>();
        // Saved files then land in a folder of the test's own, where filesUnder() can list them
        // and find nothing else.
        m_main->registry.get<DocumentFolder>().setPath(m_documents->path());
    }

    void hiddenWithoutClient() {
        QVERIFY(!card().isVisible());
        QCOMPARE(card().shape(), UnpaidInvoiceCard::Shape::Hidden);
        // Hiding the card is not enough: without a client no query may be sent either.
        QVERIFY(backOffice().requestsTo("GET", unpaidInvoicesPath(7)).isEmpty());
    }

    void cardShapes_data() {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<UnpaidInvoiceCard::Shape>("shape");
        QTest::addColumn<bool>("red");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("none") << QByteArray("[]") << UnpaidInvoiceCard::Shape::Empty << false
                              << QStringList{UnpaidInvoiceCard::noInvoiceText};
        // "120.5 €" is the client's balance from showCard(), not an amount of the invoice, whose
        // total is 120.00 and remaining amount 80.00.
        QTest::newRow("one waiting") << body(invoices({invoiceJson(1, dayFromToday(10))}))
                                     << UnpaidInvoiceCard::Shape::Single << false
                                     << QStringList{SingleUnpaidInvoice::waitingHeading, "FA-1 - 02/03/2025",
                                                    "Echéance : " + dayFromToday(10), "Total : 120.00 €",
                                                    "Reste du : 80.00 €", "Total à régler :", "120.5 €"};
        // Due in 3 days, 5 days ago and today: the one due today still waits, hence 2 waiting and
        // 1 past due. One past due invoice is enough to turn the card red.
        QTest::newRow("three, one past due")
            << body(invoices({invoiceJson(1, dayFromToday(3)), invoiceJson(2, dayFromToday(-5)),
                              invoiceJson(3, dayFromToday(0))}))
            << UnpaidInvoiceCard::Shape::Several << true
            << QStringList{"2 factures en attente de règlement", "1 factures non réglées", "Voir le détail",
                           "Total à régler :", "120.5 €"};
        QTest::newRow("two waiting") << body(invoices({invoiceJson(1, dayFromToday(3)), invoiceJson(2, dayFromToday(4))}))
                                     << UnpaidInvoiceCard::Shape::Several << false
                                     << QStringList{"2 factures en attente de règlement", "Voir le détail"};
    }
    void cardShapes() {
        QFETCH(QByteArray, list);
        QFETCH(UnpaidInvoiceCard::Shape, shape);
        QFETCH(bool, red);
        QFETCH(QStringList, texts);
        QVERIFY(showCard(Json::parse(list.toStdString())));
        QCOMPARE(card().shape(), shape);
        QVERIFY(card().isVisible());
        QCOMPARE(card().pastDue(), red);
        // The card is drawn red when an invoice is past due, grey otherwise (read inside its
        // rounded outline, above its content; the empty card is faded, below).
        if (shape != UnpaidInvoiceCard::Shape::Empty) {
            // The pixel is taken three below the top edge at half the width, where neither the
            // corners nor the content get in the way.
            const QImage drawn = card().grab().toImage();
            QCOMPARE(drawn.pixelColor(drawn.width() / 2, 3),
                     red ? UnpaidInvoiceCard::pastDueBackground : QColor(0xEE, 0xEE, 0xEE));
        }
        // The empty card alone is faded.
        QCOMPARE(card().graphicsEffect()->isEnabled(), shape == UnpaidInvoiceCard::Shape::Empty);
        // Collects what the card shows now. isVisibleTo() skips the widgets hidden inside the
        // card, which would otherwise add their texts to the list.
        QStringList shown;
        for (const QLabel* label : card().findChildren<QLabel*>())
            if (label->isVisibleTo(&card()))
                shown << plain(label);
        for (const QPushButton* button : card().findChildren<QPushButton*>())
            if (button->isVisibleTo(&card()))
                shown << button->text();
        for (const QString& text : texts)
            QVERIFY2(shown.contains(text), qPrintable(text + " not in " + shown.join(" | ")));
        if (shape == UnpaidInvoiceCard::Shape::Several) {
            QVERIFY(!shown.contains(UnpaidInvoiceCard::noInvoiceText));
            // The past due line appears only when there is such an invoice; a count of zero is not
            // shown.
            QCOMPARE(shown.contains("1 factures non réglées"), red);
            auto* detail = card().findChild<QPushButton*>(QStringLiteral("detailButton"));
            QCOMPARE(Theme::buttonColor(detail), red ? Theme::error() : Theme::success());
        }
    }

    // The due day itself is not past due; the day after it is; a due date that is not a date
    // counts as not past due.
    void pastDueFromTheDayAfter_data() {
        // The third date is a day long past, but written year first, while the due dates here read
        // like 31/03/2025. It cannot be read as a date, so it must give the waiting heading and
        // not the past due one.
        QTest::addColumn<QString>("dueDate");
        QTest::addColumn<QString>("heading");
        QTest::newRow("today") << dayFromToday(0) << SingleUnpaidInvoice::waitingHeading;
        QTest::newRow("yesterday") << dayFromToday(-1) << SingleUnpaidInvoice::pastDueHeading;
        QTest::newRow("not a date") << QStringLiteral("2025-03-31") << SingleUnpaidInvoice::waitingHeading;
    }
    void pastDueFromTheDayAfter() {
        QFETCH(QString, dueDate);
        QFETCH(QString, heading);
        QVERIFY(showCard(invoices({invoiceJson(1, dueDate)})));
        QCOMPARE(card().findChild<QLabel*>(QStringLiteral("heading"))->text(), heading);
        QCOMPARE(card().pastDue(), heading == SingleUnpaidInvoice::pastDueHeading);
        // The due date is shown as received.
        QCOMPARE(plain(card().findChild<QLabel*>(QStringLiteral("dueDate"))), "Echéance : " + dueDate);
    }

    void pastDueJustAfterMidnight() {
        Invoice invoice;
        invoice.dueDate = QStringLiteral("31/03/2025");
        // The moment is passed in, so the change of day can be tested to the second: 23:59:59 on
        // the due day is still in time, 0:00:01 the next day is not.
        QVERIFY(!UnpaidInvoicesSummary::isPastDue(invoice, QDateTime(QDate(2025, 3, 31), QTime(23, 59, 59))));
        QVERIFY(UnpaidInvoicesSummary::isPastDue(invoice, QDateTime(QDate(2025, 4, 1), QTime(0, 0, 1))));
    }

    void failedQueryHidesTheCard() {
        backOffice().answer("GET", unpaidInvoicesPath(7), 500, R"({"detail": "Base indisponible"})");
        InvoiceEntryFixture::chooseClient(*m_main);
        // Waits for the message first; the card's shape is read once the failure has been handled.
        // The text comes from the "detail" field of the answer.
        QTRY_VERIFY_WITH_TIMEOUT(!shownText().isEmpty(), 10000);
        QCOMPARE(shownText(), QStringLiteral("Exception: Base indisponible"));
        QCOMPARE(card().shape(), UnpaidInvoiceCard::Shape::Hidden);
        QVERIFY(!card().isVisible());
    }

    // Client 7 then client 8 chosen while the first query waits: only client 8's answer shows.
    void rebuiltCardShowsTheLatestAnswerOnly() {
        // The two lists give different shapes, several invoices for client 7 and one for client 8,
        // so the shape alone tells whose answer is on the card.
        backOffice().answer("GET", unpaidInvoicesPath(7), 200,
                            body(invoices({invoiceJson(1, dayFromToday(1)), invoiceJson(2, dayFromToday(-1))})));
        backOffice().answer("GET", unpaidInvoicesPath(8), 200, body(invoices({invoiceJson(9, dayFromToday(1))})));
        // Keeps both answers back, so the second client is chosen while the first query is still
        // open. Waiting for a held count of 1 before choosing again fixes the order of the
        // requests.
        backOffice().holdAnswers();
        InvoiceEntryFixture::chooseClient(*m_main);
        QTRY_COMPARE_WITH_TIMEOUT(backOffice().heldCount(), 1, 10000);
        QCOMPARE(card().shape(), UnpaidInvoiceCard::Shape::Loading);
        m_main->registry.get<ClientLookup>().choose(
            Client::fromJson(Json{{"id", 8}, {"code", "C8"}, {"name", "Fromagerie Roux"}, {"city", "Lyon"}}));
        QTRY_COMPARE_WITH_TIMEOUT(backOffice().heldCount(), 2, 10000);
        backOffice().releaseHeld();
        QTRY_COMPARE_WITH_TIMEOUT(card().shape(), UnpaidInvoiceCard::Shape::Single, 10000);
        QCOMPARE(card().invoices().front().id, 9);
        // The earlier answer, had it arrived late, is dropped: the card stays on client 8.
        QTest::qWait(0);
        QCOMPARE(card().shape(), UnpaidInvoiceCard::Shape::Single);
    }

    void listShowsTheInvoicesAndTheSumOfTotals() {
        // Totals are 10.5 and 20, remaining amounts 10.5 and 5. The expected 30.50 is thus the sum
        // of the totals; the remaining amounts would give 15.50.
        UnpaidInvoicesDialog* dialog = openList(invoices(
            {invoiceJson(1, dayFromToday(2), "10.5", "10.5"), invoiceJson(2, dayFromToday(-2), "20", "5")}));
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), UnpaidInvoicesDialog::titleText);
        QCOMPARE(plain(dialog->total()), QStringLiteral("Total a régler : 30.50 €"));
        QCOMPARE(dialog->list()->model()->rowCount(), 2);
        QVERIFY(!dialog->list()->pastDue(0));
        QVERIFY(dialog->list()->pastDue(1));
        QCOMPARE(dialog->list()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(dialog->content()->size(), ModalDialog::shareOfWindow(&m_main->window, 0.4, 0.6));
        QCOMPARE(dialog->list()->height(), ModalDialog::shareOfWindow(&m_main->window, 0.4, 0.55).height());
        // With every total readable the note does not exist at all, rather than being hidden.
        QVERIFY(!dialog->findChild<QLabel*>(QStringLiteral("leftOutNote")));
    }

    // A total that is not a number stays out of the sum, and the sum says so.
    void totalThatIsNotANumberIsLeftOut() {
        UnpaidInvoicesDialog* dialog = openList(invoices(
            {invoiceJson(1, dayFromToday(2), "10.5"), invoiceJson(2, dayFromToday(2), "douze"),
             invoiceJson(3, dayFromToday(2), "20")}));
        QVERIFY(dialog);
        // 10.5 + 20 = 30.50; "douze" is skipped and the star points to the note, which says that
        // one invoice was left out.
        QCOMPARE(plain(dialog->total()), QStringLiteral("Total a régler : 30.50 € *"));
        auto* note = dialog->findChild<QLabel*>(QStringLiteral("leftOutNote"));
        QVERIFY(note && note->isVisible());
        QCOMPARE(note->text(), UnpaidInvoicesDialog::leftOutText(1));
    }

    // F12 in the list does nothing (the invoice is not saved under it); Escape closes it and
    // nothing else opens.
    void escapeAndFunctionKeysInTheList() {
        UnpaidInvoicesDialog* dialog =
            openList(invoices({invoiceJson(1, dayFromToday(2)), invoiceJson(2, dayFromToday(2))}));
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isActiveWindow());
        // Counted once the list is open, so the equality at the end shows that neither the
        // function keys nor Escape sent a request.
        const qsizetype requests = backOffice().requests().size();
        KeyHelpers::press(*dialog, Qt::Key_F12);
        KeyHelpers::press(*dialog, Qt::Key_F9);
        KeyHelpers::press(*dialog, Qt::Key_F1);
        QVERIFY(dialog->isVisible());
        QCOMPARE(m_main->registry.get<ClientController>().client()->id, 7);
        // The dialog may be deleted after it closes, so the wait accepts either a null pointer or
        // a dialog that is no longer visible.
        QPointer<UnpaidInvoicesDialog> watched(dialog);
        KeyHelpers::press(*dialog, Qt::Key_Escape);
        QTRY_VERIFY(!watched || !watched->isVisible());
        QVERIFY(!openDialog<QDialog>());
        QCOMPARE(backOffice().requests().size(), requests);
        QVERIFY(!openDialog<PaymentChoiceDialog>());
    }

    // The list opens with the keyboard on its first invoice; Up and Down move between the
    // invoices (no further than the ends), and the keys shown on the row act on the focused one.
    void keysActOnTheFocusedInvoice_data() {
        QTest::addColumn<QList<Qt::Key>>("keys");
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("row");
        using Action = UnpaidInvoicesList::Action;
        // Every sequence starts on row 0 and ends with its one action key. With three invoices,
        // Down, Down, Up ends on row 1, and a third Down stays on row 2.
        QTest::newRow("Enter pays the first") << QList<Qt::Key>{Qt::Key_Return} << int(Action::Pay) << 0;
        QTest::newRow("keypad Enter pays") << QList<Qt::Key>{Qt::Key_Down, Qt::Key_Enter} << int(Action::Pay) << 1;
        QTest::newRow("Down, P: the second's PDF") << QList<Qt::Key>{Qt::Key_Down, Qt::Key_P} << int(Action::Pdf) << 1;
        QTest::newRow("Down, Down, Up, M: the second's e-mail")
            << QList<Qt::Key>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_M} << int(Action::Email) << 1;
        QTest::newRow("Down past the last stays on it")
            << QList<Qt::Key>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return} << int(Action::Pay) << 2;
        QTest::newRow("Up from the first stays on it") << QList<Qt::Key>{Qt::Key_Up, Qt::Key_P} << int(Action::Pdf) << 0;
    }
    void keysActOnTheFocusedInvoice() {
        QFETCH(QList<Qt::Key>, keys);
        QFETCH(int, action);
        QFETCH(int, row);
        UnpaidInvoicesDialog* dialog = openList(invoices(
            {invoiceJson(1, dayFromToday(2)), invoiceJson(2, dayFromToday(-2)), invoiceJson(3, dayFromToday(2))}));
        QVERIFY(dialog);
        UnpaidInvoicesList* list = dialog->list();
        QTRY_VERIFY(dialog->isActiveWindow() && list->hasFocus());
        QCOMPARE(list->currentIndex().row(), 0);
        // The signal carries the action and then the row. It must come exactly once, so moving
        // with the arrows may not count as a choice.
        QSignalSpy chosen(list, &UnpaidInvoicesList::chosen);
        for (Qt::Key key : keys)
            KeyHelpers::press(*list, key);
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(int(chosen.front().at(0).value<UnpaidInvoicesList::Action>()), action);
        QCOMPARE(chosen.front().at(1).toInt(), row);
    }

    // Enter takes "Régler" as the button does: the payment choice opens for that invoice.
    void enterOpensThePaymentOfTheFocusedInvoice() {
        UnpaidInvoicesDialog* dialog =
            openList(invoices({invoiceJson(1, dayFromToday(2)), invoiceJson(2, dayFromToday(2))}));
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->list()->hasFocus());
        // The list is deleted once closed.
        const QPointer<UnpaidInvoicesDialog> list(dialog);
        // Moves to the second invoice first, so the keyboard has to work both for moving and for
        // paying in the same dialog.
        KeyHelpers::press(*dialog, Qt::Key_Down);
        KeyHelpers::press(*dialog, Qt::Key_Return);
        QTRY_VERIFY(openDialog<PaymentChoiceDialog>());
        QVERIFY(!list || !list->isVisible());
    }

    // The back arrow or Escape: the viewer opened from the list goes back to the list.
    void pdfFromTheListComesBackToTheList_data() {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("back arrow") << false;
        QTest::newRow("Escape") << true;
    }
    void pdfFromTheListComesBackToTheList() {
        QFETCH(bool, byEscape);
        // Two pages for invoice 2, which is on row 1 of the list; the page count read below
        // confirms that the right document arrived.
        backOffice().answer("GET", invoicePdfPath(2), 200, TestPdf::bytes(2), "application/pdf");
        UnpaidInvoicesDialog* list =
            openList(invoices({invoiceJson(1, dayFromToday(2)), invoiceJson(2, dayFromToday(-2))}));
        QVERIFY(list);
        clickRowButton(*list->list(), 1, UnpaidInvoicesList::Action::Pdf);
        QTRY_VERIFY_WITH_TIMEOUT(openDialog<PdfDialog>(), 10000);
        PdfDialog* viewer = openDialog<PdfDialog>();
        // The list is out of sight while the viewer is open, so finding it again at the end means
        // that it came back.
        QVERIFY(!openDialog<UnpaidInvoicesDialog>());
        QVERIFY(viewer->pages());
        QTRY_COMPARE_WITH_TIMEOUT(viewer->pages()->status(), PdfPages::Status::Ready, 10000);
        QCOMPARE(viewer->pages()->pageCount(), 2);
        // Shown, and no error told on the way.
        QVERIFY(viewer->pages()->view()->isVisible());
        QVERIFY(!viewer->errorLabel()->isVisible());
        QVERIFY(!viewer->findChild<SnackBar*>()->current());
        QVERIFY(!m_main->registry.get<AppController>().loading());
        if (byEscape)
            KeyHelpers::press(*viewer, Qt::Key_Escape);
        else
            viewer->backButton()->click();
        QTRY_VERIFY(openDialog<UnpaidInvoicesDialog>());
        // The same list, not fetched again.
        QCOMPARE(openDialog<UnpaidInvoicesDialog>()->list()->model()->rowCount(), 2);
        // Still one request for the list, so the return did not ask the server again.
        QCOMPARE(backOffice().requestsTo("GET", unpaidInvoicesPath(7)).size(), 1);
    }

    void pdfFromTheCardOpensNoList() {
        backOffice().answer("GET", invoicePdfPath(1), 200, TestPdf::bytes(1), "application/pdf");
        QVERIFY(showCard(invoices({invoiceJson(1, dayFromToday(2))})));
        card().findChild<QPushButton*>(QStringLiteral("pdfButton"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(openDialog<PdfDialog>(), 10000);
        openDialog<PdfDialog>()->backButton()->click();
        QTRY_VERIFY(!openDialog<PdfDialog>());
        // Lets pending events run, so a list opened with a delay would be seen by the check that
        // follows.
        QTest::qWait(0);
        QVERIFY(!openDialog<UnpaidInvoicesDialog>());
    }

    // The server answered an error page instead of the PDF: the support text with the
    // invoice's identifier (not its number), in the viewer and as an error message.
    void bytesThatAreNotAPdfShowTheSupportText() {
        backOffice().answer("GET", invoicePdfPath(1), 404, "<html>Facture inconnue</html>", "text/html");
        QVERIFY(showCard(invoices({invoiceJson(1, dayFromToday(2))})));
        card().findChild<QPushButton*>(QStringLiteral("pdfButton"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(openDialog<PdfDialog>(), 10000);
        PdfDialog* viewer = openDialog<PdfDialog>();
        QTRY_VERIFY_WITH_TIMEOUT(viewer->errorLabel()->isVisible(), 10000);
        QCOMPARE(viewer->errorLabel()->text(),
                 QStringLiteral("Impossible de charger ce pdf, veuillez contacter le support en donnant le numéro de "
                                "la facture : 1"));
        // The message bar searched is the viewer's own, not that of the main window.
        // unreadableText(1) takes the identifier 1, not the number "FA-1".
        auto* bar = viewer->findChild<SnackBar*>();
        QTRY_VERIFY(bar->current());
        QCOMPARE(bar->current()->text, PdfDialog::unreadableText(1));
    }

    void failedDownloadShowsTheError() {
        backOffice().answer("GET", invoicePdfPath(1), ScriptedAnswer::cut());
        QVERIFY(showCard(invoices({invoiceJson(1, dayFromToday(2))})));
        card().findChild<QPushButton*>(QStringLiteral("pdfButton"))->click();
        // Loading must already be on when click() returns, and off again once the failure is
        // shown.
        QVERIFY(m_main->registry.get<AppController>().loading());
        QTRY_VERIFY_WITH_TIMEOUT(!shownText().isEmpty(), 20000);
        QVERIFY(!m_main->registry.get<AppController>().loading());
        // A download that fails opens no viewer, unlike an error page received in full, which
        // opens one with the support text.
        QVERIFY(!openDialog<PdfDialog>());
    }

    void zoomKeys() {
        backOffice().answer("GET", invoicePdfPath(1), 200, TestPdf::bytes(1), "application/pdf");
        QVERIFY(showCard(invoices({invoiceJson(1, dayFromToday(2))})));
        card().findChild<QPushButton*>(QStringLiteral("pdfButton"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(openDialog<PdfDialog>(), 10000);
        PdfDialog* viewer = openDialog<PdfDialog>();
        QVERIFY(viewer->pages());
        QTRY_COMPARE_WITH_TIMEOUT(viewer->pages()->status(), PdfPages::Status::Ready, 10000);
        QTRY_VERIFY(viewer->isActiveWindow());
        QVERIFY(viewer->pages()->fitsToWidth());
        // The viewer starts fitted to the width; the first Ctrl+Plus leaves that mode for a factor
        // of 1.25.
        QTest::keyClick(viewer->windowHandle(), Qt::Key_Plus, Qt::ControlModifier);
        QVERIFY(!viewer->pages()->fitsToWidth());
        QCOMPARE(viewer->pages()->zoomFactor(), 1.25);
        QTest::keyClick(viewer->windowHandle(), Qt::Key_Minus, Qt::ControlModifier);
        QTest::keyClick(viewer->windowHandle(), Qt::Key_Minus, Qt::ControlModifier);
        // Two steps down from 1.25 divide by 1.25 each: 1.0, then 0.8. Subtracting 0.25 would give
        // 0.75.
        QCOMPARE(viewer->pages()->zoomFactor(), 0.8);
        QTest::keyClick(viewer->windowHandle(), Qt::Key_0, Qt::ControlModifier);
        // Ctrl+0 goes back to fitting the width, not to a factor of 1.0.
        QVERIFY(viewer->pages()->fitsToWidth());
    }

    // "Enregistrer en PDF" keeps the bytes the server sent, whole and unchanged, in the document
    // folder itself, named after the invoice number even when that number holds slashes.
    void saveAsPdfKeepsTheBytesAsSent_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<Press>("way");
        // The two rows cross a plain number with the function key and a number with slashes with
        // the keyboard focus. The slashes become dashes, as they would otherwise name subfolders.
        QTest::newRow("F9") << QStringLiteral("FA-1") << QStringLiteral("facture-FA-1.pdf") << Press::FunctionKey;
        QTest::newRow("number with slashes, Tab then Enter")
            << QStringLiteral("FA/2025/7") << QStringLiteral("facture-FA-2025-7.pdf") << Press::TabThenEnter;
    }
    void saveAsPdfKeepsTheBytesAsSent() {
        QFETCH(QString, number);
        QFETCH(QString, fileName);
        QFETCH(Press, way);
        Json invoice = invoiceJson(1, dayFromToday(2));
        // Replaces the fixture's number while the id stays 1, so the download path does not
        // change.
        invoice["number"] = number.toStdString();
        const QByteArray sent = TestPdf::bytes(2);
        PdfDialog* viewer = openViewer(invoice, sent);
        QVERIFY(viewer);
        QVERIFY(waitUntilShown(*viewer));
        QCOMPARE(viewer->pdfButton()->text(), QStringLiteral("Enregistrer en PDF (F9)"));
        QVERIFY(press(*viewer, viewer->pdfButton(), Qt::Key_F9, way));
        auto* bar = viewer->findChild<SnackBar*>();
        QTRY_VERIFY(bar->current());
        const QString path = m_documents->path() + u'/' + fileName;
        QCOMPARE(bar->current()->kind, SnackBar::Kind::Success);
        QCOMPARE(bar->current()->text, QStringLiteral("PDF enregistré : ") + path);
        // One entry and nothing more: a folder made from the slashes or a leftover partial file
        // would appear here.
        QCOMPARE(filesUnder(m_documents->path()), QStringList{fileName});
        QCOMPARE(fileBytes(path), sent);
        QVERIFY(viewer->isVisible());
    }

    // A document folder that cannot be made (a file stands where it should be) is told in French
    // with the path, and nothing is written.
    void saveAsPdfThatCannotBeWrittenSaysWhy() {
        const QString blocked = m_documents->path() + QStringLiteral("/Korvell");
        // An empty file takes the name of the folder, so the folder cannot be created. It is
        // closed before the viewer is opened.
        QFile standingInTheWay(blocked);
        QVERIFY(standingInTheWay.open(QIODevice::WriteOnly));
        standingInTheWay.close();
        // Overrides the folder set by init(); the parent is still the temporary folder, so the
        // whole outcome can be listed.
        m_main->registry.get<DocumentFolder>().setPath(blocked);
        PdfDialog* viewer = openViewer(invoiceJson(1, dayFromToday(2)), TestPdf::bytes(1));
        QVERIFY(viewer);
        QVERIFY(waitUntilShown(*viewer));
        KeyHelpers::press(*viewer, Qt::Key_F9);
        auto* bar = viewer->findChild<SnackBar*>();
        QTRY_VERIFY(bar->current());
        QCOMPARE(bar->current()->kind, SnackBar::Kind::Error);
        QCOMPARE(bar->current()->text, QStringLiteral("Exception: PDF non enregistré (") + blocked +
                                           QStringLiteral("/facture-FA-1.pdf) : dossier impossible à créer"));
        // Only the blocking file is there, and it is still a file: the failed save neither wrote
        // beside it nor replaced it.
        QCOMPARE(filesUnder(m_documents->path()), QStringList{QStringLiteral("Korvell")});
        QVERIFY(QFileInfo(blocked).isFile());
    }

    // "Imprimer" opens the system's print dialog over the viewer, named after the invoice;
    // leaving it leaves the viewer open, and Escape still closes the viewer without the back
    // arrow's return to the list.
    void imprimerOpensThePrintDialog_data() {
        QTest::addColumn<Press>("way");
        QTest::newRow("F5") << Press::FunctionKey;
        QTest::newRow("Tab then Enter") << Press::TabThenEnter;
    }
    void imprimerOpensThePrintDialog() {
        QFETCH(Press, way);
        PdfDialog* viewer = openViewer(invoiceJson(1, dayFromToday(2)), TestPdf::bytes(2));
        QVERIFY(viewer);
        QVERIFY(waitUntilShown(*viewer));
        QCOMPARE(viewer->printButton()->text(), QStringLiteral("Imprimer (F5)"));
        // The count is compared right after the key press, so the signal has to be sent during it;
        // a print dialog that blocked there would stop the test.
        QSignalSpy opened(viewer, &PdfDialog::printDialogOpened);
        QVERIFY(press(*viewer, viewer->printButton(), Qt::Key_F5, way));
        QCOMPARE(opened.size(), 1);
        // The signal hands over the dialog itself. The QPointer turns null when the dialog is
        // deleted, which the wait after reject() depends on.
        QPointer<QDialog> print = opened.first().first().value<QDialog*>();
        QVERIFY(print && print->isVisible() && print->isModal());
        QCOMPARE(print->windowTitle(), QStringLiteral("Imprimer : Facture FA-1"));
        print->reject();
        QTRY_VERIFY(!print);
        QVERIFY(viewer->isVisible());
        // The viewer has to be active again before Escape is pressed, so that the key reaches it
        // and not the closing dialog.
        QTRY_VERIFY(viewer->isActiveWindow());
        QSignalSpy rejected(viewer, &QDialog::rejected);
        KeyHelpers::press(*viewer, Qt::Key_Escape);
        // Escape ends the viewer as rejected, which is how it is told apart from the back arrow.
        QTRY_COMPARE(rejected.size(), 1);
        QTRY_VERIFY(!openDialog<PdfDialog>());
        QVERIFY(!openDialog<UnpaidInvoicesDialog>());
    }

    // What the printer gets: each page of the invoice on a page of its own, drawn.
    void printedPagesAreTheInvoicePages() {
        PdfDialog* viewer = openViewer(invoiceJson(1, dayFromToday(2)), TestPdf::bytes(2));
        QVERIFY(viewer);
        QVERIFY(waitUntilShown(*viewer));
        QByteArray printed;
        {
            // The block ends the writer and then the buffer before printed is read back.
            QBuffer buffer(&printed);
            buffer.open(QIODevice::WriteOnly);
            QPdfWriter printer(&buffer);
            viewer->pages()->paintPages(printer);
        }
        // Declared before document, so it is destroyed after it; the document reads from this
        // buffer.
        QBuffer source(&printed);
        source.open(QIODevice::ReadOnly);
        QPdfDocument document;
        document.load(&source);
        QTRY_COMPARE(document.status(), QPdfDocument::Status::Ready);
        QCOMPARE(document.pageCount(), 2);
        const QImage first = document.render(0, QSize(300, 424));
        const QImage second = document.render(1, QSize(300, 424));
        // Takes the size and format of the rendered page, since images that differ in either
        // compare as unequal whatever they show.
        const QImage blank = [&first] {
            QImage white(first.size(), first.format());
            white.fill(Qt::white);
            return white;
        }();
        QVERIFY(first != blank);
        QVERIFY(second != blank);
        QVERIFY(first != second);
    }

    // Bytes the viewer cannot show are no invoice: neither printed nor saved, by button or key.
    void unreadableBytesAreNeitherPrintedNorSaved() {
        // Status 404 makes openViewer() send the bytes as text/html. The viewer still opens, which
        // lets the buttons and keys be tried.
        PdfDialog* viewer = openViewer(invoiceJson(1, dayFromToday(2)), "<html>Facture inconnue</html>", 404);
        QVERIFY(viewer);
        QTRY_VERIFY_WITH_TIMEOUT(viewer->errorLabel()->isVisible(), 10000);
        QVERIFY(!viewer->printButton()->isEnabled());
        QVERIFY(!viewer->pdfButton()->isEnabled());
        QSignalSpy opened(viewer, &PdfDialog::printDialogOpened);
        // The keys are tried as well as the buttons: a disabled button does not by itself show
        // that its key does nothing.
        KeyHelpers::press(*viewer, Qt::Key_F5);
        KeyHelpers::press(*viewer, Qt::Key_F9);
        QCOMPARE(opened.size(), 0);
        QVERIFY(filesUnder(m_documents->path()).isEmpty());
        QVERIFY(viewer->isVisible());
    }

    void emailFromTheListOpensTheEmailDialogOnly() {
        UnpaidInvoicesDialog* list =
            openList(invoices({invoiceJson(1, dayFromToday(2)), invoiceJson(2, dayFromToday(2))}));
        QVERIFY(list);
        // Row 0 is invoice 1, which the title names by its number, FA-1.
        clickRowButton(*list->list(), 0, UnpaidInvoicesList::Action::Email);
        QTRY_VERIFY(openDialog<EmailDialog>());
        QCOMPARE(openDialog<EmailDialog>()->windowTitle(), QStringLiteral("Envoi de la facture FA-1"));
        openDialog<EmailDialog>()->cancelButton()->click();
        QTRY_VERIFY(!openDialog<EmailDialog>());
        // Cancelling the e-mail does not bring the list back, unlike leaving the PDF viewer.
        QVERIFY(!openDialog<UnpaidInvoicesDialog>());
    }

    // "Régler" on the card records the invoice to pay; from the list it does not.
    void payOpensThePaymentChoice_data() {
        QTest::addColumn<bool>("fromList");
        QTest::newRow("card") << false;
        QTest::newRow("list") << true;
    }
    void payOpensThePaymentChoice() {
        QFETCH(bool, fromList);
        if (fromList) {
            UnpaidInvoicesDialog* list =
                openList(invoices({invoiceJson(1, dayFromToday(2)), invoiceJson(2, dayFromToday(2), "120.00", "45.30")}));
            QVERIFY(list);
            clickRowButton(*list->list(), 1, UnpaidInvoicesList::Action::Pay);
            QTRY_VERIFY(!openDialog<UnpaidInvoicesDialog>());
        } else {
            // The same invoice alone, so that the card has its own payment button and both rows of
            // the test expect the same amount.
            QVERIFY(showCard(invoices({invoiceJson(2, dayFromToday(2), "120.00", "45.30")})));
            card().findChild<QPushButton*>(QStringLiteral("payButton"))->click();
        }
        QTRY_VERIFY(openDialog<PaymentChoiceDialog>());
        // The immediate payment that follows takes the remaining amount of that invoice.
        openDialog<PaymentChoiceDialog>()->immediateButton()->click();
        QTRY_VERIFY(openDialog<ImmediatePaymentDialog>());
        // 45.30 is what remains to pay, not the total of 120.00.
        QCOMPARE(openDialog<ImmediatePaymentDialog>()->ttcAmount(), QStringLiteral("45.30"));
        const std::optional<Invoice>& toPay = m_main->registry.get<ClientController>().invoiceToPay();
        // Both ways lead to the same payment, but only the card leaves the invoice recorded in the
        // ClientController.
        QCOMPARE(toPay.has_value(), !fromList);
    }
};

// These tests open real windows, so they do not use the guiless main of the table tests.
KORVELL_TEST_MAIN(TestUnpaidInvoices)
#include "tst_unpaid_invoices.moc"
