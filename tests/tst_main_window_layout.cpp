// The invoice screen on the window sizes cash desks have: with a client and three lines, every
// text of the side column, of the action bar and of the header is inside the window and whole
// (or cut with an ellipsis, the whole text in its tooltip), and the grid stays beside the side
// column, its inputs showing their whole text.

#include "components/buttons/action_button.h"
#include "components/cards/price_card.h"
#include "components/cards/unpaid_invoice_card.h"
#include "components/table_cells/input_table_line.h"
#include "components/table_cells/read_only_table_cell.h"
#include "components/tables/invoice_grid_row.h"
#include "components/tables/product_list.h"
#include "controllers/client_controller.h"
#include "controllers/table_controller.h"
#include "gui/screen_services/table_service.h"
#include "models/client.h"
#include "support/back_office_test.h"
#include "support/invoice_entry_fixture.h"
#include "support/test_main.h"
#include "ui_kit/elided_label.h"
#include "ui_kit/shrinking_label.h"
#include "ui_kit/theme.h"
#include "wrappers/action_list.h"
#include "wrappers/custom_scaffold.h"

#include <QApplication>
#include <QHash>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleHints>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>

#include <algorithm>
#include <numeric>

using namespace InvoiceEntryFixture;

namespace {

constexpr std::size_t designationColumn = 1;
constexpr std::size_t priceColumn = 5;

// The part of `widget` that its window shows: its rectangle cut by every ancestor's, in the
// window's coordinates.
QRect shownPart(const QWidget& widget) {
    const QWidget* window = widget.window();
    QRect shown(widget.mapTo(window, QPoint(0, 0)), widget.size());
    for (const QWidget* ancestor = widget.parentWidget(); ancestor && ancestor != window;
         ancestor = ancestor->parentWidget())
        shown &= QRect(ancestor->mapTo(window, QPoint(0, 0)), ancestor->size());
    return shown & window->rect();
}

bool wholeInWindow(const QWidget& widget) {
    return widget.isVisible() && shownPart(widget) == QRect(widget.mapTo(widget.window(), QPoint(0, 0)), widget.size());
}

// Why the label's text is not wholly readable; empty when it is.
QString labelFault(const QLabel& label) {
    if (!wholeInWindow(label))
        return QStringLiteral("outside the window or hidden");
    if (qobject_cast<const ElidedLabel*>(&label))
        return QString(); // cut with an ellipsis, the whole text in its tooltip
    if (label.wordWrap())
        return label.height() >= label.heightForWidth(label.width()) ? QString() : QStringLiteral("wrapped text cut");
    // A label on one line needs its size hint (its whole text, in whatever format).
    const int needed = label.sizeHint().width();
    return needed <= label.width() ? QString() : QStringLiteral("%1 px for %2 px of text").arg(label.width()).arg(needed);
}

// Whether a grid label's or cell's text is drawn whole, in however small a font.
template <typename ShrinkingText>
bool drawnWhole(const ShrinkingText& shrinking) {
    return QFontMetrics(shrinking.shownFont()).horizontalAdvance(shrinking.text()) <= shrinking.textRoom();
}

// The room a line edit gives its text, as QLineEdit measures it.
int textRoom(const QLineEdit& input) {
    QStyleOptionFrame option;
    option.initFrom(&input);
    option.rect = input.rect();
    option.lineWidth = input.hasFrame() ? input.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &input) : 0;
    const QRect contents = input.style()->subElementRect(QStyle::SE_LineEditContents, &option, &input);
    const QMargins margins = input.textMargins();
    constexpr int lineEditHorizontalMargin = 2; // QLineEdit's own, each side
    return contents.width() - margins.left() - margins.right() - 2 * lineEditHorizontalMargin;
}

Json detailedClient() {
    return Json{{"id", 3},
                {"code", "C0003"},
                {"name", "Boulangerie Pâtisserie du Vieux Marché de la Croix-Rousse"},
                {"city", "Lyon"},
                {"zip_code", "69004"},
                {"siret", "73282932000074"},
                {"email", "comptabilite.boulangerie-croix-rousse@example.fr"},
                {"address", "12 rue d'Austerlitz, 69004 Lyon"},
                {"phone", "04 78 28 00 00"},
                {"balance", "1250.40"},
                {"last_invoice_date", "02/12/2026"},
                {"last_payment_date", "30/11/2026"},
                {"allowed_credit", 1},
                {"rebate", {{"id", 2}, {"code", "REM8"}, {"amount", "8"}}}};
}

Json unpaidInvoice(int id, const char* dueDate) {
    return Json{{"id", id},
                {"number", QStringLiteral("FA-2026-%1").arg(id).toStdString()},
                {"date", "02/11/2026"},
                {"due_date", dueDate},
                {"total_with_tax", "1480.00"},
                {"remaining_amount", "1250.40"},
                {"client_id", 3},
                {"client_code", "C0003"},
                {"client_name", "Boulangerie Pâtisserie du Vieux Marché de la Croix-Rousse"},
                {"client_siret", "73282932000074"},
                {"address", "12 rue d'Austerlitz"},
                {"country_code", "FR"},
                {"zip_code", "69004"},
                {"city", "Lyon"},
                {"currency", "EUR"},
                {"total_without_tax", "1233.33"},
                {"total_vat", "246.67"}};
}

// One unpaid invoice is shown in full, several as counts.
Json unpaidInvoices(int count) {
    Json invoices = Json::array({unpaidInvoice(101, "02/12/2026")});
    if (count > 1)
        invoices.push_back(unpaidInvoice(102, "01/01/2027"));
    return invoices;
}

// Counts the paint events each widget receives while it lives.
class PaintCounter : public QObject {
public:
    PaintCounter() { qApp->installEventFilter(this); }
    int of(const QObject* widget) const { return m_counts.value(widget); }
    int total() const { return std::accumulate(m_counts.cbegin(), m_counts.cend(), 0); }
    // Lets the window draw what it still has to (layouts settle through posted requests, then
    // paint), until a round of events paints nothing; then counts from zero.
    bool settle() {
        for (int round = 0; round < 100; ++round) {
            m_counts.clear();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
            if (m_counts.isEmpty())
                return true;
        }
        return false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++m_counts[watched];
        return false;
    }

private:
    QHash<const QObject*, int> m_counts;
};

} // namespace

class TestMainWindowLayout : public MainWindowTest {
    Q_OBJECT
public:
    TestMainWindowLayout() : MainWindowTest(Start::InvoiceEntry) {}

private:
    // A client with every detail filled, a long name among them, unpaid invoices and three lines.
    void fillInvoice(int unpaidCount) {
        m_backOffice->answerUnder("GET", MainWindowFixture::unpaidInvoicesPrefix, {200, body(unpaidInvoices(unpaidCount))});
        QVERIFY(MainWindowFixture::chooseClientAndWaitForUnpaidInvoices(*m_backOffice, [this] {
            m_main->registry.get<ClientController>().selectClient(Client::fromJson(detailedClient()));
        }));
        const auto* unpaid = m_main->window.findChild<UnpaidInvoiceCard*>();
        QTRY_COMPARE(unpaid->shape(), unpaidCount > 1 ? UnpaidInvoiceCard::Shape::Several : UnpaidInvoiceCard::Shape::Single);
        TableController& table = m_main->registry.get<TableController>();
        const QStringList prices{QStringLiteral("1234.56"), QStringLiteral("89.90"), QStringLiteral("7.45")};
        for (int index = 0; index < prices.size(); ++index) {
            ArticleLinePtr line = TableService(m_main->registry).addNewLine();
            table.updateLine(*line, Article::fromJson(articleJson(index + 1, QStringLiteral("ART-%1").arg(index + 1),
                                                                  QStringLiteral("Farine de blé T65 sac de 25 kg"),
                                                                  prices[index])));
        }
    }

    QWidget& child(const char* objectName) const {
        auto* found = m_main->window.findChild<QWidget*>(QString::fromLatin1(objectName));
        Q_ASSERT(found);
        return *found;
    }

    void resizeAndSettle(const QSize& size) {
        m_main->window.resize(size);
        QTRY_COMPARE(m_main->window.size(), size);
        // Layouts settle through posted requests, a nested layout's activation posting its
        // parent's: a few rounds reach the scroll areas, which decide last whether to scroll.
        for (int round = 0; round < 5; ++round) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
    }

private Q_SLOTS:
    void initTestCase() {
        // Measured with the program's own fonts and paddings.
        Theme::apply(*qApp);
        BackOfficeTest::initTestCase();
    }

    void theWindowCannotGetSmallerThanTheSmallestCashDeskScreen() {
        QCOMPARE(m_main->window.minimumSize(), QSize(1024, 700));
    }

    void everyTextIsWhole_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("unpaidCount");
        // Below 1366 pixels the grid's shares of the width leave a price input too narrow for
        // four digits and cents (the amounts the grid shows, and its titles, shrink to fit).
        QTest::addColumn<bool>("pricesWhole");
        // At 1024 x 700 an unpaid invoice shown in detail makes the side column taller than the
        // window: it scrolls, showing its bottom.
        QTest::addColumn<bool>("sideScrolls");
        QTest::newRow("1024 x 700") << QSize(1024, 700) << 2 << false << false;
        QTest::newRow("1024 x 700, one unpaid invoice") << QSize(1024, 700) << 1 << false << true;
        QTest::newRow("1280 x 800") << QSize(1280, 800) << 2 << false << false;
        QTest::newRow("1366 x 768") << QSize(1366, 768) << 2 << true << false;
        QTest::newRow("1366 x 768, one unpaid invoice") << QSize(1366, 768) << 1 << true << false;
        QTest::newRow("1920 x 1080") << QSize(1920, 1080) << 2 << true << false;
    }
    void everyTextIsWhole() {
        QFETCH(QSize, size);
        QFETCH(int, unpaidCount);
        QFETCH(bool, pricesWhole);
        QFETCH(bool, sideScrolls);
        fillInvoice(unpaidCount);
        resizeAndSettle(size);

        auto& side = static_cast<QScrollArea&>(child("clientSide"));
        // The side column keeps most of its fifth of the width.
        QVERIFY2(side.width() >= size.width() * 17 / 100, qPrintable(QString::number(side.width())));
        const QScrollBar& sideScroll = *side.verticalScrollBar();
        QCOMPARE(sideScroll.maximum() > 0, sideScrolls);
        QCOMPARE(sideScroll.value(), sideScroll.maximum());
        // Every label is whole, but those a scrolling column has moved up out of its view.
        const QList<QLabel*> sideLabels = side.findChildren<QLabel*>();
        QVERIFY(sideLabels.size() > 10);
        for (const QLabel* label : sideLabels) {
            if (label->text().isEmpty() || !label->isVisibleTo(&side))
                continue;
            if (sideScrolls && label->mapTo(side.viewport(), QPoint(0, 0)).y() < 0)
                continue;
            const QString fault = labelFault(*label);
            QVERIFY2(fault.isEmpty(), qPrintable(label->text() + QStringLiteral(": ") + fault));
        }
        // The totals are there, each part of the price card with the room its rows ask for, in
        // the side column and in the window.
        const auto* priceCard = side.findChild<PriceCard*>();
        QVERIFY(priceCard);
        const QWidget* column = side.widget();
        const QList<QWidget*> cardParts = priceCard->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        QCOMPARE(cardParts.size(), 3);
        for (const QWidget* part : cardParts) {
            QVERIFY2(part->width() >= part->minimumSizeHint().width() && part->height() >= part->minimumSizeHint().height(),
                     qPrintable(QStringLiteral("%1 x %2").arg(part->width()).arg(part->height())));
            QVERIFY(column->rect().contains(QRect(part->mapTo(column, QPoint(0, 0)), part->size())));
            QVERIFY(wholeInWindow(*part));
        }
        QStringList cardTitles;
        for (const PriceCard::Row& row : priceCard->shownRows())
            cardTitles << row.label;
        for (const QString& title : {QStringLiteral("Hors Taxe"), QStringLiteral("TVA"), QStringLiteral("T.T.C")})
            QVERIFY2(cardTitles.contains(title), qPrintable(title));

        // The grid's columns end before the side column begins, its titles and the amounts of its
        // lines are drawn whole (a total of 1234.56 among them), and on a wide enough window the
        // lines' inputs show their codes, quantities and prices whole (a long designation may
        // show its start only).
        const auto* grid = m_main->window.findChild<ProductList*>();
        const int sideLeft = side.mapTo(&m_main->window, QPoint(0, 0)).x();
        const auto rightEdge = [this](const QWidget& widget) {
            return widget.mapTo(&m_main->window, QPoint(widget.width(), 0)).x();
        };
        const QList<ShrinkingLabel*> titles = grid->header()->findChildren<ShrinkingLabel*>();
        QCOMPARE(titles.size(), 9);
        for (const ShrinkingLabel* title : titles)
            QVERIFY2(wholeInWindow(*title) && rightEdge(*title) <= sideLeft && drawnWhole(*title),
                     qPrintable(title->text()));
        int rowsShown = 0;
        for (; const InvoiceGridRow* row = grid->rowWidget(rowsShown); ++rowsShown) {
            QVERIFY(wholeInWindow(*row) && rightEdge(*row) <= sideLeft);
            int amounts = 0;
            for (std::size_t column = 0; column < row->cells().size(); ++column) {
                if (const auto* amount = dynamic_cast<const ReadOnlyTableCell*>(row->cells()[column])) {
                    ++amounts;
                    QVERIFY2(drawnWhole(*amount),
                             qPrintable(QStringLiteral("%1 in %2 px").arg(amount->text()).arg(amount->textRoom())));
                    continue;
                }
                const auto* input = qobject_cast<const QLineEdit*>(row->cells()[column]->widget());
                if (!pricesWhole || column == designationColumn || !input)
                    continue;
                QVERIFY2(input->fontMetrics().horizontalAdvance(input->text()) <= textRoom(*input),
                         qPrintable(QStringLiteral("%1 in %2 px").arg(input->text()).arg(input->width())));
            }
            QCOMPARE(amounts, 5);
        }
        QCOMPARE(rowsShown, 4);

        const QList<ActionButton*>& buttons = qobject_cast<ActionList*>(&child("actionList"))->buttons();
        QCOMPARE(buttons.size(), 5);
        for (const ActionButton* button : buttons) {
            QVERIFY2(wholeInWindow(*button), qPrintable(button->text()));
            QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->text()));
        }

        CustomScaffold& scaffold = m_main->scaffold();
        for (const QLabel* label : {scaffold.titleLabel(), scaffold.weekAndDateLabel()}) {
            const QString fault = labelFault(*label);
            QVERIFY2(fault.isEmpty(), qPrintable(label->text() + QStringLiteral(": ") + fault));
        }
        QVERIFY2(qobject_cast<const ElidedLabel*>(scaffold.weekAndDateLabel()) == nullptr, "the date is never cut");

        // The due date and a long client name show their start.
        const auto* dueDate = m_main->window.findChild<QLineEdit*>(QStringLiteral("dueDateInput"));
        QVERIFY(wholeInWindow(*dueDate));
        QVERIFY2(dueDate->fontMetrics().horizontalAdvance(dueDate->text()) <= textRoom(*dueDate),
                 qPrintable(QStringLiteral("%1 px").arg(dueDate->width())));
        for (const QLineEdit* input : child("clientSearchCard").findChildren<QLineEdit*>()) {
            if (input->isVisible() && !input->hasFocus() && !input->text().isEmpty())
                QVERIFY2(input->cursorPosition() == 0, qPrintable(input->text()));
        }
    }

    // The reason a price is refused is read whole under the cell, even on the smallest screen.
    void aRefusedPriceSaysWhyInFull() {
        fillInvoice(1);
        resizeAndSettle(m_main->window.minimumSize());
        const ArticleLinePtr line = m_main->registry.get<TableController>().lines().at(1);
        line->unitPriceFocus().requestFocus();
        QTRY_VERIFY(line->unitPriceFocus().hasFocus());
        for (const char key : {'1', ',', '5'})
            QTest::keyClick(m_main->window.windowHandle(), key);
        QTest::keyClick(m_main->window.windowHandle(), Qt::Key_Return);

        const auto* grid = m_main->window.findChild<ProductList*>();
        const InvoiceGridRow* row = grid->rowWidget(1);
        const auto* price = dynamic_cast<const InputTableLine*>(row->cells().at(priceColumn));
        QVERIFY(price && !price->message().isEmpty());
        QVERIFY2(QFontMetrics(price->messageFont()).horizontalAdvance(price->message()) <= price->messageArea().width(),
                 qPrintable(QStringLiteral("%1 px").arg(price->messageArea().width())));
        QVERIFY(price->messageArea().right() < row->width());
    }

    // A key typed in a cell repaints that cell's input once, and nothing else: not the row and
    // the grid beneath it, nor the input again when the key is released (a scanned code is
    // fourteen keys at 4 ms).
    void aKeyTypedInTheGridRepaintsItsInputAlone() {
        fillInvoice(1);
        // No blinking cursor repaints the input meanwhile.
        QStyleHints& hints = *QGuiApplication::styleHints();
        const auto restoreBlinking = qScopeGuard([&hints, flashTime = hints.cursorFlashTime()] {
            hints.setCursorFlashTime(flashTime);
        });
        hints.setCursorFlashTime(0);
        const ArticleLinePtr line = m_main->registry.get<TableController>().lines().at(1);
        line->quantityFocus().requestFocus();
        QTRY_VERIFY(line->quantityFocus().hasFocus());
        auto* input = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(input);

        PaintCounter paints;
        QVERIFY(paints.settle());
        for (const char digit : {'7', '4'})
            QTest::keyClick(m_main->window.windowHandle(), digit);
        QCOMPARE(input->text(), QStringLiteral("74"));
        QCOMPARE(paints.of(input), 2);
        QCOMPARE(paints.total(), 2);
    }
};

KORVELL_TEST_MAIN(TestMainWindowLayout)
#include "tst_main_window_layout.moc"
