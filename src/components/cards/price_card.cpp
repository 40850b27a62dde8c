#include "components/cards/price_card.h"

#include "components/cards/card_parts.h"
#include "controllers/table_controller.h"
#include "core/number_text.h"
#include "ui_kit/theme.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStaticText>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

QString euros(double amount) { return NumberText::twoDecimals(amount) + QStringLiteral(" €"); }

// Rows as close as a printed receipt's: the whole panel fits a 768-pixel-high screen under the
// client's details.
constexpr int rowSpacing = 1;
// The lines around the per-rate rows: one pixel drawn in the middle of three.
constexpr int separatorHeight = 3;
// Between a row's label and its amount, at the least.
constexpr int amountGap = 2;

} // namespace

// One part of the card: a title row with a total and, for the per-rate blocks, one row per VAT
// rate between two lines. Painted, not built of labels: a label given a new text measures it
// again and has the whole side column laid out again, which cost twice the rest of a quantity's
// confirmation. Here a new text is laid out once and only its own place repainted; the block asks
// for a new size only when its widest row or its rows changed.
class PriceCard::Block final : public QWidget {
public:
    explicit Block(QWidget* parent) : QWidget(parent) {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // Paints its own background: a new amount repaints the block alone, not the card under it.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // A title row with its total, then the per-rate rows between two lines (none when `rates`
    // is empty).
    void showRows(const QString& title, const QString& total, const std::vector<Row>& rates, bool boldTotal) {
        std::vector<Row> rows{{title, total}};
        rows.insert(rows.end(), rates.begin(), rates.end());
        setRows(std::move(rows), boldTotal);
    }

    int rowCount() const { return int(m_rows.size()); }

    // The row at `index` as assistive technology reads it, in the block's coordinates.
    PaintedRow paintedRow(std::size_t index) const {
        const ShownRow& shown = m_rows[index];
        const int amountWidth = textWidth(shown.amount);
        return {.role = QAccessible::ListItem,
                .name = shown.row.label + QLatin1Char(' ') + shown.row.amount,
                .rect = QRect(0, shown.top, width(), shown.height),
                .items = {{.role = QAccessible::StaticText, .name = shown.row.label, .rect = labelArea(shown)},
                          {.role = QAccessible::StaticText,
                           .name = shown.row.amount,
                           .rect = amountArea(shown, amountWidth)}}};
    }

    std::vector<Row> rows() const {
        std::vector<Row> rows;
        for (const ShownRow& shown : m_rows)
            rows.push_back(shown.row);
        return rows;
    }

    QSize sizeHint() const override { return m_size; }
    QSize minimumSizeHint() const override { return m_size; }

protected:
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::FontChange) {
            // Measured again in the new font.
            std::vector<Row> rows = this->rows();
            m_rows.clear();
            setRows(std::move(rows), m_boldTotal);
        }
        QWidget::changeEvent(event);
    }

    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.fillRect(event->rect(), palette().color(backgroundRole()));
        const QColor ink = palette().color(foregroundRole());
        painter.setPen(ink);
        for (std::size_t index = 0; index < m_rows.size(); ++index) {
            const ShownRow& shown = m_rows[index];
            // Centred in the row, as a label centres its line.
            const auto top = [&shown](const QFont& font) {
                const QFontMetricsF metrics(font);
                return shown.top + (shown.height - metrics.ascent() - metrics.descent()) / 2;
            };
            if (event->region().intersects(labelArea(shown))) {
                painter.setFont(font());
                painter.drawStaticText(QPointF(0, top(font())), shown.label);
            }
            if (event->region().intersects(amountArea(shown, textWidth(shown.amount)))) {
                const QFont amount = amountFont(index);
                painter.setFont(amount);
                painter.drawStaticText(QPointF(width() - shown.amount.size().width(), top(amount)), shown.amount);
            }
        }
        for (int top : m_separatorTops)
            painter.fillRect(0, top + separatorHeight / 2, width(), 1, ink);
    }

private:
    // A row's texts are laid out once, when they change, and drawn as laid out at each paint.
    struct ShownRow {
        Row row;
        QStaticText label;
        QStaticText amount;
        int top = 0;
        int height = 0;
    };

    void setRows(std::vector<Row> rows, bool boldTotal) {
        if (rows.size() != m_rows.size() || boldTotal != m_boldTotal) {
            m_boldTotal = boldTotal;
            m_rows.assign(rows.size(), {});
            placeRows();
        }
        QRegion changed;
        for (std::size_t index = 0; index < rows.size(); ++index) {
            ShownRow& shown = m_rows[index];
            if (shown.row == rows[index])
                continue;
            if (shown.row.label != rows[index].label) {
                shown.label = laidOut(rows[index].label, font());
                changed += QRect(0, shown.top, width(), shown.height); // the old label may be longer
            }
            if (shown.row.amount != rows[index].amount) {
                const int oldWidth = textWidth(shown.amount);
                shown.amount = laidOut(rows[index].amount, amountFont(index));
                changed += amountArea(shown, std::max(oldWidth, textWidth(shown.amount)));
            }
            shown.row = std::move(rows[index]);
        }
        if (takeNeededSize())
            update();
        else if (!changed.isEmpty())
            update(changed);
    }

    // The title row's amount is bold once the totals hold rates; every amount is body-sized.
    QFont amountFont(std::size_t index) const {
        QFont amount = font();
        amount.setPixelSize(Theme::bodyTextPixelSize);
        amount.setBold(index == 0 && m_boldTotal);
        return amount;
    }
    QRect labelArea(const ShownRow& shown) const { return {0, shown.top, textWidth(shown.label), shown.height}; }
    // The right end of the row, where an amount this wide is drawn.
    QRect amountArea(const ShownRow& shown, int amountWidth) const {
        return {width() - amountWidth, shown.top, amountWidth, shown.height};
    }
    static QStaticText laidOut(const QString& text, const QFont& font) {
        QStaticText laidOut(text);
        laidOut.setTextFormat(Qt::PlainText);
        laidOut.prepare(QTransform(), font);
        return laidOut;
    }
    // Rounded up, as a label measures its text: a fraction of a pixel short would cut a digit.
    static int textWidth(const QStaticText& text) { return int(std::ceil(text.size().width())); }

    // The rows one above the other, with a line under the title row and under the last rate
    // when there are rates.
    void placeRows() {
        m_separatorTops.clear();
        int top = 0;
        for (std::size_t index = 0; index < m_rows.size(); ++index) {
            ShownRow& shown = m_rows[index];
            shown.top = top;
            shown.height = std::max(fontMetrics().height(), QFontMetrics(amountFont(index)).height());
            top += shown.height + rowSpacing;
            if (m_rows.size() > 1 && (index == 0 || index + 1 == m_rows.size())) {
                m_separatorTops.push_back(top);
                top += separatorHeight + rowSpacing;
            }
        }
        m_height = std::max(0, top - rowSpacing);
    }

    // Takes the size of the widest row and of the rows; says whether it changed.
    bool takeNeededSize() {
        int width = 0;
        for (const ShownRow& shown : m_rows)
            width = std::max(width, textWidth(shown.label) + amountGap + textWidth(shown.amount));
        const QSize size(width, m_height);
        if (size == m_size)
            return false;
        m_size = size;
        updateGeometry();
        return true;
    }

    std::vector<ShownRow> m_rows;
    std::vector<int> m_separatorTops;
    int m_height = 0;
    bool m_boldTotal = false;
    QSize m_size;
};

PriceCard::PriceCard(TableController& table, QWidget* parent)
    : QFrame(parent), m_table(table), m_priceHT(new Block(this)), m_vat(new Block(this)), m_totalTTC(new Block(this)) {
    setObjectName(QStringLiteral("priceCard"));
    setFrameShape(QFrame::StyledPanel);
    // Never squeezed below the height of its rows: the column holding it scrolls instead.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    auto* column = new QVBoxLayout(this);
    CardParts::setSideCardMargins(*column);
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
    for (const Block* block : {m_priceHT, m_vat, m_totalTTC}) {
        const std::vector<Row> blockRows = block->rows();
        rows.insert(rows.end(), blockRows.begin(), blockRows.end());
    }
    return rows;
}

void PriceCard::_follow() {
    // Before the first recomputation a block is its title row alone, with a plain 0.00 €.
    const auto showBlock = [](Block& block, const QString& title, const VatTotals& totals) {
        block.showRows(title, euros(totalAmount(totals)), getRowsForPriceCard(totals), !totals.isEmpty());
    };
    showBlock(*m_priceHT, QStringLiteral("Hors Taxe"), m_table.totalPriceHT());
    showBlock(*m_vat, QStringLiteral("TVA"), m_table.totalVat());
    m_totalTTC->showRows(QStringLiteral("T.T.C"), euros(m_table.totalPriceTTC()), {}, true);
}

int PriceCard::paintedRowCount() const {
    return m_priceHT->rowCount() + m_vat->rowCount() + m_totalTTC->rowCount();
}

PaintedRow PriceCard::paintedRow(int index) const {
    for (const Block* block : {m_priceHT, m_vat, m_totalTTC}) {
        if (index < block->rowCount()) {
            PaintedRow row = block->paintedRow(std::size_t(index));
            const QPoint offset = block->pos();
            row.rect.translate(offset);
            for (PaintedItem& item : row.items)
                item.rect.translate(offset);
            return row;
        }
        index -= block->rowCount();
    }
    return {};
}
