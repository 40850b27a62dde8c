#include "components/cards/price_card.h"
#include "components/cards/unpaid_invoice_card.h"
#include "components/dialogs/unpaid_invoices_dialog.h"
#include "components/tables/grid_columns.h"
#include "components/tables/product_list.h"
#include "components/tables/unpaid_invoices_list.h"
#include "controllers/client_controller.h"
#include "gui/screen_services/barcode_scan_service.h"
#include "models/article.h"
#include "services/barcode_lookup.h"
#include "support/back_office_test.h"
#include "support/fake_back_office.h"
#include "support/invoice_entry_fixture.h"
#include "support/payment_fixture.h"
#include "support/test_main.h"
#include "ui_kit/snack_bar.h"

#include <QAccessible>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>

using namespace InvoiceEntryFixture;

namespace {

// Every interface under `root`, depth first, as a screen reader walking the tree finds them.
QList<QAccessibleInterface*> walk(QAccessibleInterface* root) {
    QList<QAccessibleInterface*> found;
    if (!root || !root->isValid())
        return found;
    found << root;
    for (int index = 0; index < root->childCount(); ++index)
        found << walk(root->child(index));
    return found;
}

QList<QAccessibleInterface*> walk(QObject* root) { return walk(QAccessible::queryAccessibleInterface(root)); }

QString nameOf(QAccessibleInterface* node) { return node->text(QAccessible::Name); }

// The interfaces of this role and name.
QList<QAccessibleInterface*> named(const QList<QAccessibleInterface*>& tree, QAccessible::Role role,
                                   const QString& name) {
    QList<QAccessibleInterface*> found;
    for (QAccessibleInterface* node : tree)
        if (node->role() == role && nameOf(node) == name)
            found << node;
    return found;
}

// The names of a node's children of this role, in order.
QStringList childNames(QAccessibleInterface* node, QAccessible::Role role) {
    QStringList names;
    for (int index = 0; index < node->childCount(); ++index)
        if (QAccessibleInterface* child = node->child(index); child->role() == role)
            names << nameOf(child);
    return names;
}

bool canPress(QAccessibleInterface* node) {
    return node->actionInterface()
           && node->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction());
}

void press(QAccessibleInterface* node) { node->actionInterface()->doAction(QAccessibleActionInterface::pressAction()); }

Json unpaidInvoice(int id, const QString& dueDate) {
    return PaymentFixture::unpaidInvoiceJson(id, dueDate, QStringLiteral("120.00"), QStringLiteral("%1.50").arg(id * 10));
}

} // namespace

// The invoice screen as a screen reader reads it: every text the program paints is found in the
// accessibility tree with its role and its name, and the buttons it paints can be pressed.
class TestAccessibility : public MainWindowTest {
    Q_OBJECT
public:
    TestAccessibility() : MainWindowTest(Start::InvoiceEntry) {}

private:
    // Client 7 with these unpaid invoices, the side card showing them.
    void chooseClientWithUnpaidInvoices(const Json& invoices) {
        m_backOffice->answerUnder("GET", MainWindowFixture::unpaidInvoicesPrefix, {200, body(invoices)});
        QVERIFY(MainWindowFixture::chooseClientAndWaitForUnpaidInvoices(*m_backOffice, [this] { chooseClient(*m_main); }));
        QTRY_VERIFY(card().shape() != UnpaidInvoiceCard::Shape::Loading);
    }
    UnpaidInvoiceCard& card() const { return *m_main->window.findChild<UnpaidInvoiceCard*>(); }

private Q_SLOTS:
    // An invoice of two lines and the empty line after them: each cell is read with its
    // column's title, the read-only ones as much as the inputs.
    void theGridIsATableOfEveryCell() {
        chooseClientWithUnpaidInvoices(Json::array());
        BarcodeLookup::putInInvoice(m_main->registry, Article::fromJson(articleJson(1, "A0001", "Farine T65", "2.00")));
        BarcodeLookup::putInInvoice(m_main->registry, Article::fromJson(articleJson(2, "A0002", "Sucre roux", "1.25")));

        const auto* grid = m_main->window.findChild<ProductList*>();
        const QList<QAccessibleInterface*> tree = walk(&m_main->window);
        const auto table = std::find_if(tree.begin(), tree.end(),
                                        [grid](QAccessibleInterface* node) { return node->object() == grid; });
        QVERIFY(table != tree.end());
        QCOMPARE((*table)->role(), QAccessible::Table);
        QCOMPARE((*table)->tableInterface()->rowCount(), 3);
        QCOMPARE((*table)->tableInterface()->columnCount(), GridColumns::count);

        // Row by row, column by column: what the walk found in each cell, with its title.
        QList<QStringList> read(3, QStringList(GridColumns::count));
        QStringList titles(GridColumns::count);
        for (QAccessibleInterface* node : tree) {
            QAccessibleTableCellInterface* cell = node->tableCellInterface();
            if (!cell || cell->table()->object() != grid || node->role() != QAccessible::Cell)
                continue;
            QCOMPARE(cell->columnHeaderCells().size(), 1);
            QCOMPARE(cell->columnHeaderCells().front()->role(), QAccessible::ColumnHeader);
            titles[cell->columnIndex()] = nameOf(cell->columnHeaderCells().front());
            read[cell->rowIndex()][cell->columnIndex()] = nameOf(node);
        }
        QCOMPARE(titles, QStringList(GridColumns::titles().begin(), GridColumns::titles().end()));
        QCOMPARE(read[0], (QStringList{"A0001", "Farine T65", "1", "1", "1", "2.00 €", "2.00 €", "2.00 €", "4"}));
        QCOMPARE(read[1], (QStringList{"A0002", "Sucre roux", "1", "1", "1", "1.25 €", "1.25 €", "1.25 €", "4"}));
        QCOMPARE(read[2], (QStringList{"", "", "1", "1", "1", "", "", "", "0"}));
    }

    // The totals are rows of a list, each read whole and as its label and its amount.
    void theTotalsAreReadRowByRow() {
        chooseClientWithUnpaidInvoices(Json::array());
        BarcodeLookup::putInInvoice(m_main->registry, Article::fromJson(articleJson(1, "A0001", "Farine", "2.00")));
        const auto* prices = m_main->window.findChild<PriceCard*>();
        // The card grows with its rows once the layouts have run, which a reader comes after.
        QTRY_VERIFY(prices->height() >= prices->sizeHint().height());
        const std::vector<PriceCard::Row> shown = prices->shownRows();
        QCOMPARE(shown.front().label, QStringLiteral("Hors Taxe"));

        const QList<QAccessibleInterface*> tree = walk(&m_main->window);
        const auto card = std::find_if(tree.begin(), tree.end(),
                                       [prices](QAccessibleInterface* node) { return node->object() == prices; });
        QVERIFY(card != tree.end());
        QCOMPARE((*card)->role(), QAccessible::List);
        QCOMPARE((*card)->childCount(), int(shown.size()));
        QStringList labels;
        for (int index = 0; index < int(shown.size()); ++index) {
            const PriceCard::Row& row = shown[std::size_t(index)];
            QAccessibleInterface* read = (*card)->child(index);
            QVERIFY(tree.contains(read));
            QCOMPARE(read->role(), QAccessible::ListItem);
            QCOMPARE(nameOf(read), row.label + ' ' + row.amount);
            QCOMPARE(childNames(read, QAccessible::StaticText), (QStringList{row.label, row.amount}));
            QVERIFY(prices->rect().contains(prices->mapFromGlobal(read->rect().center())));
            labels << row.label;
        }
        for (const char* total : {"Hors Taxe", "TVA", "T.T.C"})
            QVERIFY2(labels.contains(QString::fromUtf8(total)), total);
        QCOMPARE(nameOf((*card)->child(int(shown.size()) - 1)), QStringLiteral("T.T.C 2.40 €"));
    }

    // A message is an alert read by its text. (That it is said when shown needs a listening
    // assistive technology, which the offscreen platform never has: see docs/accessibility.md.)
    void theMessageIsAnAlert() {
        BarcodeScanService(m_main->registry).addScannedArticle(&m_main->window, QStringLiteral("3760123456789"));
        QTRY_COMPARE(shownText(*m_main), BarcodeScanService::noClientText);
        QCOMPARE(named(walk(&m_main->window), QAccessible::AlertMessage, BarcodeScanService::noClientText).size(), 1);
    }

    // One unpaid invoice in the side card: its buttons have their names and can be pressed.
    void theUnpaidInvoiceCardsButtonsAreNamed() {
        chooseClientWithUnpaidInvoices(Json::array({unpaidInvoice(1, "02/12/2099")}));
        const QList<QAccessibleInterface*> tree = walk(&m_main->window);
        for (const char* button : {"PDF", "E-mail", "Régler"}) {
            const QList<QAccessibleInterface*> found = named(tree, QAccessible::Button, QString::fromUtf8(button));
            QCOMPARE(found.size(), 1);
            QVERIFY(canPress(found.front()));
        }
    }

    // The list of unpaid invoices, opened by pressing "Voir le détail" the way a screen reader
    // does: each invoice a row read whole, its texts, and its three buttons that can be pressed.
    void theUnpaidInvoicesListIsReadRowByRow() {
        chooseClientWithUnpaidInvoices(
            Json::array({unpaidInvoice(1, "02/12/2099"), unpaidInvoice(2, "03/12/2099"), unpaidInvoice(3, "04/12/2099")}));
        const QList<QAccessibleInterface*> detail =
            named(walk(&m_main->window), QAccessible::Button, UnpaidInvoiceCard::detailText);
        QCOMPARE(detail.size(), 1);
        press(detail.front());
        UnpaidInvoicesDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = m_main->window.findChild<UnpaidInvoicesDialog*>()) && dialog->isVisible());

        const QList<QAccessibleInterface*> tree = walk(qApp);
        const auto list = std::find_if(tree.begin(), tree.end(),
                                       [dialog](QAccessibleInterface* node) { return node->object() == dialog->list(); });
        QVERIFY(list != tree.end());
        QCOMPARE((*list)->role(), QAccessible::List);
        QCOMPARE((*list)->childCount(), 3);
        // The keys act on the focused invoice, the first at the start.
        QTRY_VERIFY(dialog->list()->hasFocus());
        QVERIFY((*list)->child(0)->state().focused);
        QVERIFY(!(*list)->child(1)->state().focused);
        for (int row = 0; row < 3; ++row) {
            QAccessibleInterface* invoice = (*list)->child(row);
            const QString number = QStringLiteral("FA-%1").arg(row + 1);
            const QString remaining = QStringLiteral("Reste : %1.50 €").arg((row + 1) * 10);
            const QString due = QStringLiteral("Echéance : 0%1/12/2099").arg(row + 2);
            QCOMPARE(invoice->role(), QAccessible::ListItem);
            QCOMPARE(nameOf(invoice), number + " : 02/03/2025, total : 120.00 €, " + remaining + ", " + due);
            QCOMPARE(childNames(invoice, QAccessible::StaticText),
                     (QStringList{number + " : 02/03/2025", "total : 120.00 €", remaining, due}));
            QCOMPARE(childNames(invoice, QAccessible::Button), (QStringList{"PDF (P)", "E-mail (M)", "Régler (Entrée)"}));
            QVERIFY(tree.contains(invoice->child(4)));
            for (int button = 4; button < 7; ++button)
                QVERIFY(canPress(invoice->child(button)));
        }

        QSignalSpy chosen(dialog->list(), &UnpaidInvoicesList::chosen);
        press((*list)->child(1)->child(4));
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.front().at(0).value<UnpaidInvoicesList::Action>(), UnpaidInvoicesList::Action::Pdf);
        QCOMPARE(chosen.front().at(1).toInt(), 1);
    }
};

KORVELL_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
