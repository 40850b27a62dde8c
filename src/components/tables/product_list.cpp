#include "components/tables/product_list.h"

#include "components/table_cells/input_table_line.h"
#include "components/table_cells/table_title_text.h"
#include "components/tables/grid_columns.h"
#include "components/tables/invoice_grid_row.h"
#include "core/controller_registry.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace {

constexpr int rowHeight = InputTableLine::cellHeight;
// Rows built beyond each edge of the view, so that a one-row scroll finds its row ready.
constexpr int extraRows = 1;

bool holdsFocus(const QWidget* widget) {
    const QWidget* focused = QApplication::focusWidget();
    return widget && focused && (focused == widget || widget->isAncestorOf(focused));
}

} // namespace

ProductList::ProductList(ControllerRegistry& registry, QWidget* parent)
    : QWidget(parent),
      m_table(registry.get<TableController>()),
      m_header(new QWidget(this)),
      m_scrollArea(new QScrollArea(this)),
      m_content(new QWidget) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* headerLayout = new QHBoxLayout(m_header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->setSpacing(0);
    layout->addWidget(m_header);
    layout->addWidget(m_scrollArea, 1);

    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setWidget(m_content);
    m_scrollArea->viewport()->installEventFilter(this);
    connect(m_scrollArea->verticalScrollBar(), &QScrollBar::valueChanged, this, &ProductList::layoutRows);
    connect(&m_table, &Observable::changed, this, &ProductList::refresh);
    refresh();
}

void ProductList::refresh() {
    followNewRows();
    applyWindowSize();
    rebuildHeaderIfChanged();
    const int contentHeight = int(m_table.rows().size()) * rowHeight;
    const int contentWidth = std::accumulate(m_columnWidths.begin(), m_columnWidths.end(), 0);
    if (m_content->size() != QSize(contentWidth, contentHeight))
        m_content->resize(contentWidth, contentHeight);
    layoutRows();
}

void ProductList::followNewRows() {
    for (const GridRowPtr& gridRow : m_table.rows()) {
        auto* row = dynamic_cast<InvoiceGridRow*>(gridRow.get());
        if (!row || row->followedByGrid)
            continue;
        row->followedByGrid = true;
        if (row->isFrozen())
            continue;
        const std::weak_ptr<ArticleLine> weakLine = row->line();
        const auto scrollToLine = [this, weakLine] {
            if (const ArticleLinePtr line = weakLine.lock())
                scrollToRow(line->rowIndex);
        };
        ArticleLine& line = *row->line();
        for (FocusHandle* handle : line.nodes())
            connect(handle, &FocusHandle::focusRequested, this, scrollToLine);
    }
}

void ProductList::applyWindowSize() {
    const QSize window = this->window()->size();
    if (window.width() == m_windowWidth && window.height() == m_windowHeight)
        return;
    m_windowWidth = window.width();
    m_windowHeight = window.height();
    setMaximumSize(int(m_windowWidth * maxWidthShare), int(m_windowHeight * maxHeightShare));
    m_columnWidths = GridColumns::cellWidths(m_windowWidth);
    for (auto& [row, shown] : m_shown) {
        if (shown.widget) {
            shown.widget->setColumnWidths(m_columnWidths);
            shown.widget->setFixedWidth(std::accumulate(m_columnWidths.begin(), m_columnWidths.end(), 0));
        }
    }
    m_headerShown.clear(); // the header cells are sized from the window too
}

void ProductList::rebuildHeaderIfChanged() {
    const auto& cells = m_table.headerCells();
    if (cells == m_headerShown)
        return;
    m_headerShown = cells;
    while (QLayoutItem* item = m_header->layout()->takeAt(0)) {
        // Deleted once control is back: this runs inside a resize, which may itself come from
        // one of these cells being shown.
        if (QWidget* cell = item->widget()) {
            cell->hide();
            cell->deleteLater();
        }
        delete item;
    }
    const double gridWidth = m_windowWidth * GridColumns::windowShare;
    for (const GridHeaderCellPtr& cell : cells) {
        const auto* headerCell = static_cast<const TableHeaderCell*>(cell.get());
        m_header->layout()->addWidget(
            new TableTitleText(headerCell->text, int(gridWidth * headerCell->widthFraction), m_header));
    }
    static_cast<QHBoxLayout*>(m_header->layout())->addStretch(1);
}

void ProductList::layoutRows() {
    ++m_pass;
    const auto& rows = m_table.rows();
    const int count = int(rows.size());
    const int top = m_scrollArea->verticalScrollBar()->value();
    const int first = std::max(0, top / rowHeight - extraRows);
    const int last = std::min(count - 1, (top + m_scrollArea->viewport()->height()) / rowHeight + extraRows);
    const int width = std::accumulate(m_columnWidths.begin(), m_columnWidths.end(), 0);
    for (int i = first; i <= last; ++i) {
        // Rows are built by TableService; anything else has nothing to show.
        auto* row = dynamic_cast<const InvoiceGridRow*>(rows[i].get());
        if (!row)
            continue;
        ShownRow& shown = m_shown[row];
        if (!shown.widget) {
            shown.row = rows[i];
            shown.widget = static_cast<InvoiceGridRowWidget*>(row->createWidget(m_content, m_columnWidths));
            shown.widget->setFixedWidth(width);
        }
        shown.pass = m_pass;
        shown.widget->move(0, i * rowHeight);
        if (shown.widget->isHidden())
            shown.widget->show();
    }
    for (auto it = m_shown.begin(); it != m_shown.end();) {
        ShownRow& shown = it->second;
        if (shown.pass == m_pass) {
            ++it;
            continue;
        }
        // The focused row stays built, where it belongs, as long as it is in the table.
        if (holdsFocus(shown.widget)) {
            const auto found = std::find(rows.begin(), rows.end(), shown.row);
            if (found != rows.end()) {
                shown.widget->move(0, int(found - rows.begin()) * rowHeight);
                ++it;
                continue;
            }
        }
        delete shown.widget.data();
        it = m_shown.erase(it);
    }
}

void ProductList::scrollToRow(int rowIndex) {
    QScrollBar* scrollBar = m_scrollArea->verticalScrollBar();
    const int top = scrollBar->value();
    const int viewHeight = m_scrollArea->viewport()->height();
    const int rowTop = rowIndex * rowHeight;
    if (rowTop < top)
        scrollBar->setValue(rowTop);
    else if (rowTop + rowHeight > top + viewHeight)
        scrollBar->setValue(rowTop + rowHeight - viewHeight);
    // The row may be new to the grid (added without telling the table's watchers).
    refresh();
}

InvoiceGridRowWidget* ProductList::rowWidget(int rowIndex) const {
    const auto& rows = m_table.rows();
    if (rowIndex < 0 || rowIndex >= int(rows.size()))
        return nullptr;
    const auto found = m_shown.find(rows[rowIndex].get());
    return found == m_shown.end() ? nullptr : found->second.widget.data();
}

bool ProductList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_scrollArea->viewport() && event->type() == QEvent::Resize)
        layoutRows();
    return QWidget::eventFilter(watched, event);
}

void ProductList::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    refresh();
}

void ProductList::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refresh();
}
