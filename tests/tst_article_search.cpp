/*
 * Drives the article search of the invoice entry page with key presses, against a fake back
 * office. Enter in the code or name cell sends the search, and the number of matches decides what
 * follows: none shows a message, one fills the line, several open a picker. The chosen article is
 * then fetched by its id. Each test registers its answers before it types, and since replies and
 * focus changes arrive through the event loop, it waits for them with the QTRY macros.
 */
#include "components/dialogs/article_dialog.h"
#include "components/dialogs/article_needed_dialog.h"
#include "controllers/app_controller.h"
#include "pages/home_page.h"
#include "services/article_lookup.h"
#include "support/back_office_test.h"
#include "support/fake_back_office.h"
#include "support/invoice_entry_fixture.h"
#include "support/key_helpers.h"
#include "support/test_env.h"
#include "support/test_main.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;
using namespace InvoiceEntryFixture;

class TestArticleSearch : public MainWindowTest {
    Q_OBJECT
public:
    TestArticleSearch() : MainWindowTest(Start::InvoiceEntry) {}

private:
    // Needs at least one line on the page, which init() checks before a test runs.
    ArticleLine& line() { return *lines(*m_main).front(); }
    QWidget& window() { return m_main->home(); }
    // Gives null when no modal window is open or when it is another dialog, so a test can poll it
    // until the picker appears or goes.
    static ArticleDialog* picker() { return qobject_cast<ArticleDialog*>(QApplication::activeModalWidget()); }

    // Types `text` into the cell of `focus` and presses Enter there.
    void searchFrom(FocusHandle& focus, const QString& text) {
        focus.requestFocus();
        // The keys go to the window and reach whichever cell has the focus, so typing must wait
        // for it. If the wait fails, the macro returns from this helper alone and the calling test
        // runs on.
        QTRY_VERIFY(focus.hasFocus());
        KeyHelpers::typeText(window(), text);
        KeyHelpers::press(window(), Qt::Key_Return);
    }
    QList<std::pair<QString, QString>> lastSearchQuery() {
        const QList<RecordedRequest> searches = m_backOffice->requestsTo("GET", articlesPath);
        return searches.isEmpty() ? QList<std::pair<QString, QString>>{} : searches.back().query;
    }
    // Answers the search and also the fetch by id of each article in it, because choosing an entry
    // of the picker sends that second request.
    void answerArticles(const Json& list) {
        m_backOffice->answer("GET", articlesPath, 200, body(list));
        for (const Json& article : list)
            m_backOffice->answer("GET", articlePath(article["id"].get<int>()), 200, body(article));
    }

private Q_SLOTS:
    void init() {
        MainWindowTest::init();
        // A failed check in the base init() returns from that function alone; without this test
        // the lines below would use a window that may not be ready.
        if (QTest::currentTestFailed())
            return;
        m_main->registry.get<ArticleLookup>().setDelay(1ms);
        chooseClient(*m_main);
        QCOMPARE(lines(*m_main).size(), std::size_t(1));
    }

    // One match fills the line with the article fetched again by its id (the search's entry
    // is only a summary), the quantity stays, and typing goes on in the quantity cell.
    void oneMatchFillsTheLine_data() {
        QTest::addColumn<bool>("fromNameCell");
        QTest::newRow("code cell") << false;
        QTest::newRow("name cell") << true;
    }
    void oneMatchFillsTheLine() {
        QFETCH(bool, fromNameCell);
        // The search entry and the article fetched by id differ in name and price, so the
        // comparisons below show which reply filled the line: "0.12" is right, "0.10" would come
        // from the list.
        m_backOffice->answer("GET", articlesPath, 200,
                             body(Json::array({articleJson(3, "VIS6", "Vis (liste)", "0.10")})));
        m_backOffice->answer("GET", articlePath(3), 200, body(articleJson(3, "VIS6", "Vis inox 6 mm", "0.12")));
        line().quantityBuffer.setText(QStringLiteral("5"));
        searchFrom(fromNameCell ? line().articleNameFocus() : line().articleCodeFocus(), QStringLiteral("vis"));
        QTRY_COMPARE(line().articleNameBuffer.text(), QStringLiteral("Vis inox 6 mm"));
        QCOMPARE(lastSearchQuery(), (QList<std::pair<QString, QString>>{{QStringLiteral("q"), QStringLiteral("vis")}}));
        QCOMPARE(line().articleCodeBuffer.text(), QStringLiteral("VIS6"));
        QCOMPARE(line().unitPriceBuffer.text(), QStringLiteral("0.12"));
        QCOMPARE(line().quantityBuffer.text(), QStringLiteral("5"));
        QCOMPARE(line().articleId, std::optional<qint64>(3));
        QVERIFY(line().quantityFocus().hasFocus());
        QVERIFY(!m_main->registry.get<AppController>().loading());
    }

    // The quantity cell takes the focus with its text selected, so the quantity typed replaces
    // the "1" the line starts with.
    void theQuantityTypedAfterTheChoiceReplacesTheFirstOne() {
        m_backOffice->answer("GET", articlesPath, 200,
                             body(Json::array({articleJson(3, "VIS6", "Vis (liste)", "0.10")})));
        m_backOffice->answer("GET", articlePath(3), 200, body(articleJson(3, "VIS6", "Vis inox 6 mm", "0.12")));
        searchFrom(line().articleCodeFocus(), QStringLiteral("VIS6"));
        QTRY_VERIFY(line().quantityFocus().hasFocus());
        QCOMPARE(line().quantityBuffer.text(), QStringLiteral("1"));
        // With the text not selected, the digit would be added to the "1" and make 13 or 31. At
        // 0.12 the three units give 0.36.
        KeyHelpers::typeText(window(), QStringLiteral("3"));
        KeyHelpers::press(window(), Qt::Key_Return);
        QTRY_VERIFY(line().unitPriceFocus().hasFocus());
        QCOMPARE(line().quantityBuffer.text(), QStringLiteral("3"));
        QCOMPARE(line().totalQuantity.value(), 3);
        // The quantity cell takes the focus as soon as the search finds one article; its price
        // may come after the quantity is confirmed, and the line is recomputed then.
        QTRY_COMPARE(line().totalPrice.value(), QStringLiteral("0.36"));
    }

    void noMatchSendsTheFocusBackToTheCodeCell() {
        m_backOffice->answer("GET", articlesPath, 200, "[]");
        // The search starts in the name cell, so finding the focus in the code cell proves that it
        // was moved and did not just stay.
        searchFrom(line().articleNameFocus(), QStringLiteral("zz"));
        QTRY_COMPARE(shownText(*m_main), QStringLiteral("Aucun article correspondant"));
        QCOMPARE(m_main->window.snackBar()->current()->kind, SnackBar::Kind::NotFound);
        QTRY_VERIFY(line().articleCodeFocus().hasFocus());
        QVERIFY(!line().articleId);
    }

    void escapeInThePickerLeavesTheLine() {
        answerArticles(Json::array({articleJson(1, "VIS6", "Vis 6 mm", "0.12"), articleJson(2, "VIS8", "Vis 8 mm", "0.15")}));
        searchFrom(line().articleCodeFocus(), QStringLiteral("VIS"));
        QTRY_VERIFY(picker());
        ArticleDialog* dialog = picker();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Articles"));
        QCOMPARE(dialog->list()->item(1)->text(), QStringLiteral("VIS8 - Vis 8 mm"));
        // The picker must have the focus before keys are sent to it.
        QTRY_VERIFY(dialog->entryFocus(0)->hasFocus());
        KeyHelpers::press(*dialog, Qt::Key_F9); // swallowed: no save under the picker
        KeyHelpers::press(*dialog, Qt::Key_Escape);
        QTRY_VERIFY(!picker());
        QTRY_VERIFY(line().articleCodeFocus().hasFocus());
        QVERIFY(!line().articleId);
        QCOMPARE(line().articleCodeBuffer.text(), QStringLiteral("VIS"));
        // Leaving the picker must fetch no article, and the F9 pressed in it must post no invoice.
        QVERIFY(m_backOffice->requestsTo("GET", articlePath(1)).isEmpty());
        QVERIFY(m_backOffice->requestsTo("POST", QStringLiteral("/api/invoices-pending/")).isEmpty());
    }

    void enterInThePickerFillsTheLineWithTheFocusedArticle() {
        answerArticles(Json::array({articleJson(1, "VIS6", "Vis 6 mm", "0.12"), articleJson(2, "VIS8", "Vis 8 mm", "0.15")}));
        searchFrom(line().articleCodeFocus(), QStringLiteral("VIS"));
        QTRY_VERIFY(picker());
        ArticleDialog* dialog = picker();
        QTRY_VERIFY(dialog->entryFocus(0)->hasFocus());
        KeyHelpers::press(*dialog, Qt::Key_Down);
        QCOMPARE(dialog->highlightedEntry(), 1);
        KeyHelpers::press(*dialog, Qt::Key_Return);
        QTRY_VERIFY(!picker());
        // Checked without waiting: the line must already be filled when the picker closes. The
        // second entry of the list is the article with id 2.
        QCOMPARE(line().articleId, std::optional<qint64>(2));
        QCOMPARE(line().articleNameBuffer.text(), QStringLiteral("Vis 8 mm"));
        QTRY_VERIFY(line().quantityFocus().hasFocus());
    }

    // An article gone from the catalogue keeps the picker open for another choice.
    void anArticleNoLongerFoundKeepsThePickerOpen() {
        answerArticles(Json::array({articleJson(1, "VIS6", "Vis 6 mm", "0.12"), articleJson(2, "VIS8", "Vis 8 mm", "0.15")}));
        m_backOffice->answer("GET", articlePath(1), 404, R"({"detail": "Article inconnu"})");
        searchFrom(line().articleCodeFocus(), QStringLiteral("VIS"));
        QTRY_VERIFY(picker());
        ArticleDialog* dialog = picker();
        QTRY_VERIFY(dialog->entryFocus(0)->hasFocus());
        KeyHelpers::press(*dialog, Qt::Key_Return);
        // Both waits are needed before looking at the picker: until the 404 has been received and
        // handled, it would still be open whatever the code does with the error.
        QTRY_COMPARE(m_backOffice->requestsTo("GET", articlePath(1)).size(), 1);
        QTRY_VERIFY(!m_main->registry.get<AppController>().loading());
        QCOMPARE(picker(), dialog);
        QVERIFY(!line().articleId);
    }

    void enterInAnEmptyNameCellAsksForAnArticle() {
        line().articleNameFocus().requestFocus();
        QTRY_VERIFY(line().articleNameFocus().hasFocus());
        // With nothing typed there is nothing to search for: a notice opens, no request is sent,
        // and closing it leads to the code cell, not back to the name cell.
        KeyHelpers::press(window(), Qt::Key_Return);
        QTRY_VERIFY(qobject_cast<ArticleNeededDialog*>(QApplication::activeModalWidget()));
        auto* notice = qobject_cast<ArticleNeededDialog*>(QApplication::activeModalWidget());
        QCOMPARE(notice->windowTitle(), QStringLiteral("Un Article est obligatoire"));
        QTRY_VERIFY(notice->hasFocus());
        KeyHelpers::press(*notice, Qt::Key_Return);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QTRY_VERIFY(line().articleCodeFocus().hasFocus());
        QVERIFY(m_backOffice->requestsTo("GET", articlesPath).isEmpty());
    }
};

KORVELL_TEST_MAIN(TestArticleSearch)
#include "tst_article_search.moc"
