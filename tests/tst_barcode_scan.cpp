#include "listeners/barcode_keyboard_listener.h"
#include "pages/home_page.h"
#include "support/back_office_test.h"
#include "support/fake_back_office.h"
#include "support/invoice_entry_fixture.h"
#include "support/key_helpers.h"
#include "support/test_env.h"
#include "wrappers/custom_scaffold.h"

#include <QTest>

#include <memory>

using namespace std::chrono_literals;
using namespace InvoiceEntryFixture;

namespace {

const QString code = QStringLiteral("3760123456789");

} // namespace

// Scans typed into the main window as the scanner types them: one key every 4 ms on the
// listener's clock, then "$".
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

    void scan(const QString& scanned) {
        for (const QChar character : scanned + QStringLiteral("$")) {
            m_now += 4ms;
            QTest::keyClick(m_main->home().window()->windowHandle(), character.toLatin1());
        }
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
    void init() {
        MainWindowTest::init();
        if (!QTest::currentTestFailed())
            m_main->scaffold().barcodeListener().setClock([this] { return m_now; });
    }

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
        focusOn(intoQuantityCell ? line->quantityFocus : line->articleCodeFocus);
        scan(code);
        QTRY_COMPARE(articleIds(), (QList<qint64>{5, 0}));
        QCOMPARE(m_backOffice->requestsTo("GET", scanPath(code)).size(), 1);
        QCOMPARE(m_backOffice->requestsTo("GET", articlePath(5)).size(), 1);
        QCOMPARE(line->articleNameBuffer.text(), QStringLiteral("Pain de mie"));
        QCOMPARE(line->quantityBuffer.text(), QStringLiteral("1"));
        QCOMPARE(line->totalPrice.value(), QStringLiteral("1.20"));
        QVERIFY((intoQuantityCell ? line->quantityFocus : line->articleCodeFocus).hasFocus());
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
        focusOn(lines(*m_main).front()->quantityFocus);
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
        focusOn(lines(*m_main).front()->articleCodeFocus);
        KeyHelpers::typeText(m_main->home(), QStringLiteral("999"));
        m_now += 6s;
        scan(code);
        QTRY_COMPARE(articleIds(), (QList<qint64>{5, 0}));
        QCOMPARE(m_backOffice->requestsTo("GET", scanPath(code)).size(), 1);
    }
};

QTEST_MAIN(TestBarcodeScan)
#include "tst_barcode_scan.moc"
