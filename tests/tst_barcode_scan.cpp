#include "controllers/client_controller.h"
#include "controllers/focus_controller.h"
#include "controllers/invoice_comment_controller.h"
#include "pages/home_page.h"
#include "support/back_office_test.h"
#include "support/fake_back_office.h"
#include "support/invoice_entry_fixture.h"
#include "support/test_env.h"
#include "support/test_main.h"
#include "support/timed_keys.h"

#include <QApplication>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;
using namespace InvoiceEntryFixture;

namespace {

const QString code = QStringLiteral("3760123456789");

} // namespace

// Scans typed into the main window as the scanner types them: one key every 4 ms by the keys'
// time stamps, then "$". All keys are handled as soon as they are sent, within milliseconds of
// each other by the program's clock, as keys that come late arrive.
class TestBarcodeScan : public MainWindowTest {
    Q_OBJECT
public:
    TestBarcodeScan() : MainWindowTest(Start::InvoiceEntry) {}

private:
    std::chrono::milliseconds m_now{1'000'000};

    void scriptBackOffice() override {
        m_backOffice->answer("GET", scanPath(code), 200, body(articleJson(5, "PAIN", "Pain de mie (scan)", "1.00")));
        m_backOffice->answer("GET", articlePath(5), 200, body(articleJson(5, "PAIN", "Pain de mie", "1.20")));
    }

    // Keys typed by hand, 150 ms apart by their time stamps (well apart for a scanner, quick
    // for a cashier).
    void typeByHand(const QString& text) { TimedKeys::type(focusedWindow(), text, m_now, 150ms); }
    void pressByHand(Qt::Key key) {
        m_now += 150ms;
        TimedKeys::click(focusedWindow(), key, m_now);
    }
    // The window the keyboard types into: a dialog's while one is open.
    QWindow* focusedWindow() const {
        const QWidget* focus = QApplication::focusWidget();
        return (focus ? focus->window() : m_main->home().window())->windowHandle();
    }
    // Every scan the client asked the back-office for.
    QStringList scanRequests() const {
        QStringList paths;
        for (const RecordedRequest& request : m_backOffice->requests()) {
            if (request.path.startsWith(scanPath(QString())))
                paths << request.path;
        }
        return paths;
    }

    void scan(const QString& scanned) {
        TimedKeys::type(m_main->home().window()->windowHandle(), scanned + QStringLiteral("$"), m_now, 4ms);
    }
    void focusOn(FocusHandle& focus) {
        focus.requestFocus();
        QTRY_VERIFY(focus.hasFocus());
    }
    // Every line's article id, in table order (0 for a line without one).
    QList<qint64> articleIds() {
        QList<qint64> ids;
        for (const ArticleLinePtr& line : lines(*m_main))
            ids << line->articleId.value_or(0);
        return ids;
    }

private Q_SLOTS:
    // The scanned digits also reach the focused cell; the cell gets its text back, the empty
    // last line gets the article (fetched by its id) and one empty line follows.
    void aScanFillsTheEmptyLastLineOnce_data() {
        QTest::addColumn<bool>("intoQuantityCell");
        QTest::newRow("focus in the code cell") << false;
        QTest::newRow("focus in the quantity cell") << true;
    }
    void aScanFillsTheEmptyLastLineOnce() {
        QFETCH(bool, intoQuantityCell);
        chooseClient(*m_main);
        ArticleLinePtr line = lines(*m_main).front();
        focusOn(intoQuantityCell ? line->quantityFocus() : line->articleCodeFocus());
        scan(code);
        QTRY_COMPARE(articleIds(), (QList<qint64>{5, 0}));
        QCOMPARE(m_backOffice->requestsTo("GET", scanPath(code)).size(), 1);
        QCOMPARE(m_backOffice->requestsTo("GET", articlePath(5)).size(), 1);
        QCOMPARE(line->articleNameBuffer.text(), QStringLiteral("Pain de mie"));
        QCOMPARE(line->quantityBuffer.text(), QStringLiteral("1"));
        QCOMPARE(line->totalPrice.value(), QStringLiteral("1.20"));
        QVERIFY((intoQuantityCell ? line->quantityFocus() : line->articleCodeFocus()).hasFocus());
    }

    // Scanning while the last line holds an article adds a line for it, then an empty one;
    // the quantity typed in the focused line stays as it was.
    void aScanAfterAFilledLineAddsItsOwnLine() {
        chooseClient(*m_main);
        scan(code);
        QTRY_COMPARE(articleIds(), (QList<qint64>{5, 0}));
        lines(*m_main).front()->quantityBuffer.setText(QStringLiteral("3"));
        m_main->registry.get<TableController>().removeRow(lines(*m_main).back());
        QCOMPARE(articleIds(), (QList<qint64>{5}));
        focusOn(lines(*m_main).front()->quantityFocus());
        scan(code);
        QTRY_COMPARE(articleIds(), (QList<qint64>{5, 5, 0}));
        QCOMPARE(lines(*m_main).front()->quantityBuffer.text(), QStringLiteral("3"));
        QCOMPARE(lines(*m_main)[1]->quantityBuffer.text(), QStringLiteral("1"));
    }

    void aScanWithoutAClientAsksForOne() {
        scan(code);
        QTRY_COMPARE(shownText(*m_main), QStringLiteral("Veuillez se\u0301lectionner un client"));
        QCOMPARE(m_main->window.snackBar()->current()->kind, SnackBar::Kind::Error);
        QVERIFY(m_backOffice->requests().isEmpty());
    }

    void failedScansLeaveTheInvoice_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        const QString notFound = QStringLiteral("La ressource demandée n'a pas été trouvée");
        QTest::newRow("unknown code") << scanPath(code) << 404 << notFound;
        QTest::newRow("article gone") << articlePath(5) << 404 << notFound;
        QTest::newRow("server failure") << scanPath(code) << 500 << QString();
    }
    void failedScansLeaveTheInvoice() {
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QString, message);
        m_backOffice->answer("GET", path, status, R"({"detail": "Erreur"})");
        chooseClient(*m_main);
        scan(code);
        QTRY_COMPARE(m_backOffice->requestsTo("GET", path).size(), 1);
        QTRY_COMPARE(shownText(*m_main), message);
        QCOMPARE(articleIds(), (QList<qint64>{0}));
    }

    // Characters more than five seconds apart are two attempts: only the second is a code.
    void aPauseOverFiveSecondsStartsAnotherCode() {
        chooseClient(*m_main);
        focusOn(lines(*m_main).front()->articleCodeFocus());
        TimedKeys::type(m_main->home().window()->windowHandle(), QStringLiteral("999"), m_now, 4ms);
        m_now += 6s;
        scan(code);
        QTRY_COMPARE(articleIds(), (QList<qint64>{5, 0}));
        QCOMPARE(m_backOffice->requestsTo("GET", scanPath(code)).size(), 1);
    }

    // The cashier types a client code and Enter, maybe an article code, Enter, a quantity and
    // Enter, then scans at once: only the scanned digits are looked up, and nothing typed by
    // hand is taken back out of its field.
    void aScanRightAfterTypingIsTheScannedCodeAlone_data() {
        QTest::addColumn<bool>("typedALine");
        QTest::newRow("after the client code") << false;
        QTest::newRow("after an article code and a quantity") << true;
    }
    void aScanRightAfterTypingIsTheScannedCodeAlone() {
        QFETCH(bool, typedALine);
        const Json client = {{"id", 3}, {"code", "C0003"}, {"name", "Epicerie Moreau"}, {"city", "Lyon"}};
        m_backOffice->answer("GET", QStringLiteral("/api/clients"), 200, body(Json::array({client})));
        m_backOffice->answer("GET", QStringLiteral("/api/clients/3"), 200, body(client));
        m_backOffice->answer("GET", articlesPath, 200, body(Json::array({articleJson(1, "A0001", "Farine", "2.00")})));
        m_backOffice->answer("GET", articlePath(1), 200, body(articleJson(1, "A0001", "Farine", "2.00")));

        focusOn(m_main->registry.get<FocusController>().clientCodeFocus());
        typeByHand(QStringLiteral("C0003"));
        pressByHand(Qt::Key_Return);
        QTRY_VERIFY(!lines(*m_main).empty() && lines(*m_main).front()->articleCodeFocus().hasFocus());
        QList<qint64> expected{5, 0};
        if (typedALine) {
            typeByHand(QStringLiteral("A0001"));
            pressByHand(Qt::Key_Return);
            QTRY_VERIFY(lines(*m_main).front()->quantityFocus().hasFocus());
            QTRY_COMPARE(articleIds(), QList<qint64>{1});
            typeByHand(QStringLiteral("3"));
            pressByHand(Qt::Key_Return);
            QTRY_VERIFY(!lines(*m_main).front()->quantityFocus().hasFocus());
            expected.prepend(1);
        }
        m_now += 300ms;
        scan(code);

        QTRY_COMPARE(articleIds(), expected);
        QCOMPARE(scanRequests(), QStringList{scanPath(code)});
        QCOMPARE(m_main->registry.get<ClientController>().clientCodeBuffer.text(), QStringLiteral("C0003"));
        if (typedALine)
            QCOMPARE(lines(*m_main).front()->articleCodeBuffer.text(), QStringLiteral("A0001"));
    }

    // A "$" typed by hand in the comment is text: nothing is looked up, nothing is taken out.
    void aDollarTypedInTheCommentStays() {
        chooseClient(*m_main);
        pressByHand(Qt::Key_F6);
        QTRY_VERIFY(QApplication::focusWidget()
                    && QApplication::focusWidget()->objectName() == QStringLiteral("commentInput"));
        typeByHand(QStringLiteral("Remise de 5$ sur la commande"));
        QCOMPARE(m_main->registry.get<InvoiceCommentController>().commentBuffer.text(),
                 QStringLiteral("Remise de 5$ sur la commande"));
        QVERIFY(scanRequests().isEmpty());
        QCOMPARE(articleIds(), QList<qint64>{0});
    }
};

KORVELL_TEST_MAIN(TestBarcodeScan)
#include "tst_barcode_scan.moc"
