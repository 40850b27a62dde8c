#include "components/cards/price_card.h"

#include "controllers/table_controller.h"
#include "core/number_text.h"
#include "ui_kit/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>
#include <optional>

namespace {

QString euros(double amount) { return NumberText::twoDecimals(amount) + QStringLiteral(" €"); }

QFrame* horizontalLine(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    return line;
}

} // namespace

namespace {

constexpr int rowSpacing = 1;

} // namespace

// One part of the card: a title row with a total and, for the per-rate blocks, one row per VAT
// rate between two lines. The labels are built once for a number of rates and then only their
// texts change; they are rebuilt only when the number of rates changes (a new VAT table).
class PriceCard::Block : public QWidget {
public:
    using QWidget::QWidget;

    // A title row with its total, then the per-rate rows between two lines (none when `rates`
    // is empty).
    void show(const QString& title, const QString& total, const std::vector<Row>& rates, bool boldTotal) {
        std::vector<Row> rows{{title, total}};
        rows.insert(rows.end(), rates.begin(), rates.end());
        if (rows == m_rows && boldTotal == m_boldTotal)
            return;
        if (rows.size() != m_labels.size() || boldTotal != m_boldTotal) {
            m_boldTotal = boldTotal;
            rebuild(rows.size());
        }
        m_rows = std::move(rows);
        for (std::size_t index = 0; index < m_rows.size(); ++index) {
            setTextIfChanged(*m_labels[index].first, m_rows[index].label);
            setTextIfChanged(*m_labels[index].second, m_rows[index].amount);
        }
    }

    const std::vector<Row>& rows() const { return m_rows; }

private:
    static void setTextIfChanged(QLabel& label, const QString& text) {
        if (label.text() != text)
            label.setText(text);
    }

    void rebuild(std::size_t rowCount) {
        qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
        delete layout();
        m_labels.clear();
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        // Rows as close as a printed receipt's: the whole panel fits a 768-pixel-high screen
        // under the client's details.
        column->setSpacing(rowSpacing);
        addRow(*column, m_boldTotal);
        if (rowCount == 1)
            return;
        column->addWidget(horizontalLine(this));
        for (std::size_t index = 1; index < rowCount; ++index)
            addRow(*column, false);
        column->addWidget(horizontalLine(this));
    }

    void addRow(QVBoxLayout& column, bool boldAmount) {
        auto* label = new QLabel(this);
        auto* amount = new QLabel(this);
        label->setTextFormat(Qt::PlainText);
        amount->setTextFormat(Qt::PlainText);
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Theme::setText(*amount, Theme::bodyTextPixelSize, boldAmount);
        auto* line = new QHBoxLayout;
        line->addWidget(label);
        line->addStretch(1);
        line->addWidget(amount);
        column.addLayout(line);
        m_labels.emplace_back(label, amount);
    }

    std::vector<Row> m_rows;
    std::vector<std::pair<QLabel*, QLabel*>> m_labels;
    bool m_boldTotal = false;
};

PriceCard::PriceCard(TableController& table, QWidget* parent)
    : QFrame(parent), m_table(table), m_priceHT(new Block(this)), m_vat(new Block(this)), m_totalTTC(new Block(this)) {
    setObjectName(QStringLiteral("priceCard"));
    setFrameShape(QFrame::StyledPanel);
    // Never squeezed below the height of its rows: the column holding it scrolls instead.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(rowSpacing);
    column->addWidget(m_priceHT);
    column->addWidget(m_vat);
    column->addWidget(m_totalTTC);
    column->addStretch(1);
    _follow();
    connect(&table, &Observable::changed, this, &PriceCard::_follow);
}

std::vector<VatTotals::Entry> PriceCard::order(const VatTotals& totals) {
    std::vector<VatTotals::Entry> entries = totals.entries();
    std::stable_sort(entries.begin(), entries.end(),
                     [](const VatTotals::Entry& left, const VatTotals::Entry& right) {
                         return left.first.code < right.first.code;
                     });
    return entries;
}

std::vector<PriceCard::Row> PriceCard::getRowsForPriceCard(const VatTotals& totals) {
    std::vector<Row> rows;
    for (const auto& [vat, amount] : order(totals))
        rows.push_back({vat.code + QStringLiteral(" (") + vat.rate + QStringLiteral(" %)"), euros(amount)});
    return rows;
}

double PriceCard::totalAmount(const VatTotals& totals) {
    return std::accumulate(totals.entries().begin(), totals.entries().end(), 0.0,
                           [](double sum, const VatTotals::Entry& entry) { return sum + entry.second; });
}

std::vector<PriceCard::Row> PriceCard::shownRows() const {
    std::vector<Row> rows;
    for (const Block* block : {m_priceHT, m_vat, m_totalTTC})
        rows.insert(rows.end(), block->rows().begin(), block->rows().end());
    return rows;
}

void PriceCard::_follow() {
    // Before the first recomputation a block is its title row alone, with a plain 0.00 €.
    const auto showBlock = [](Block& block, const QString& title, const VatTotals& totals) {
        block.show(title, euros(totalAmount(totals)), getRowsForPriceCard(totals), !totals.isEmpty());
    };
    showBlock(*m_priceHT, QStringLiteral("Hors Taxe"), m_table.totalPriceHT());
    showBlock(*m_vat, QStringLiteral("TVA"), m_table.totalVat());
    m_totalTTC->show(QStringLiteral("T.T.C"), euros(m_table.totalPriceTTC()), {}, true);
}
