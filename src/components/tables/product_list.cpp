#include "components/tables/product_list.h"

#include "components/table_cells/input_table_line.h"
#include "components/table_cells/table_title_text.h"
#include "components/tables/grid_columns.h"
#include "components/tables/invoice_grid_row.h"
#include "controllers/table_controller.h"
#include "core/controller_registry.h"
#include "gui/screen_services/table_service.h"
#include "ui_kit/accessible_views.h"
#include "ui_kit/row_pool.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace {

constexpr int productRowHeight = InputTableLine::cellHeight;
// Rows shown beyond each edge of the view, so that a one-row scroll finds its row ready.
constexpr int extraRows = 1;
// Where a row without a line waits: above the content, where nothing is painted.
constexpr int parkedRowTop = -2 * productRowHeight;

} // namespace

ProductList::ProductList(ControllerRegistry& registry, QWidget* parent)
    : QWidget(parent),
      m_registry(registry),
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
    for (const QString& title : GridColumns::titles()) {
        m_headerCells.push_back(new TableTitleText(title, 0, m_header));
        headerLayout->addWidget(m_headerCells.back());
    }
    headerLayout->addStretch(1);
    // The header's cells follow the grid's width; they must not hold the grid wider.
    m_header->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(m_header);
    layout->addWidget(m_scrollArea, 1);

    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content grows by a row with each line added; what it already showed stays valid.
    m_content->setAttribute(Qt::WA_StaticContents);
    m_scrollArea->setWidget(m_content);
    m_scrollArea->viewport()->installEventFilter(this);
    connect(m_scrollArea->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { layoutRows(LinesShown::Unchanged); });
    connect(&m_table, &Observable::changed, this, &ProductList::refresh);
    // Scrolls to a line whenever one of its cells is asked to take the focus.
    connect(&m_table.lineFocusRequests(), &LineFocusRequests::focusRequested, this,
            [this](const ArticleLine& line) { scrollToRow(positionOf(line)); });
    refresh();
}

void ProductList::refresh() {
    resizeContent();
    layoutRows(LinesShown::Changed);
    AccessibleViews::tableChanged(*this);
}

void ProductList::resizeContent() {
    applySize();
    const int contentHeight = m_table.lineCount() * productRowHeight;
    const QSize contentSize(std::accumulate(m_columnWidths.begin(), m_columnWidths.end(), 0), contentHeight);
    if (m_content->size() != contentSize)
        m_content->resize(contentSize);
}

void ProductList::applySize() {
    const QSize window = this->window()->size();
    if (window != m_windowSize) {
        m_windowSize = window;
        setMaximumSize(int(window.width() * maxWidthShare), int(window.height() * maxHeightShare));
    }
    const double base = GridColumns::baseWidth(window.width(), width());
    if (base == m_baseWidth)
        return;
    m_baseWidth = base;
    m_columnWidths = GridColumns::cellWidths(base);
    for (InvoiceGridRow* row : m_pool)
        row->setColumnWidths(m_columnWidths);
    const std::vector<int> headerWidths = GridColumns::headerWidths(base);
    for (std::size_t i = 0; i < m_headerCells.size(); ++i)
        m_headerCells[i]->setFixedWidth(headerWidths[i]);
}

int ProductList::positionOf(const ArticleLine& line) const {
    const auto& lines = m_table.lines();
    // Lines know their position; a search is only needed while a deletion renumbers them.
    if (line.rowIndex >= 0 && line.rowIndex < int(lines.size()) && lines[line.rowIndex].get() == &line)
        return line.rowIndex;
    const auto found =
        std::find_if(lines.begin(), lines.end(), [&line](const ArticleLinePtr& each) { return each.get() == &line; });
    return found == lines.end() ? -1 : int(found - lines.begin());
}

InvoiceGridRow* ProductList::newRow() {
    auto* row = new InvoiceGridRow(m_content);
    row->setCells(TableService(m_registry).createRowCells(row));
    // An input that takes the focus is read out with its column's title.
    for (std::size_t column = 0; column < row->cells().size(); ++column) {
        if (QWidget* input = row->cells()[column]->widget())
            input->setAccessibleName(GridColumns::titles()[column]);
    }
    row->setColumnWidths(m_columnWidths);
    m_pool.push_back(row);
    row->show();
    return row;
}

void ProductList::layoutRows(LinesShown linesShown) {
    // The grid's rows as the pool sees them. A row redraws its line when the lines changed.
    struct GridRows {
        ProductList& list;
        LinesShown linesShown;

        int size() const { return int(list.m_pool.size()); }
        int position(int row) const {
            const ArticleLinePtr& line = list.m_pool[std::size_t(row)]->line();
            return line ? list.positionOf(*line) : -1;
        }
        bool holdsFocus(int row) const { return list.m_pool[std::size_t(row)]->holdsFocus(); }
        void keep(int row, int position) {
            InvoiceGridRow& widget = *list.m_pool[std::size_t(row)];
            if (linesShown == LinesShown::Changed)
                widget.showLine(widget.line());
            widget.move(0, position * productRowHeight);
        }
        void show(int row, int position) {
            InvoiceGridRow& widget = *list.m_pool[std::size_t(row)];
            widget.move(0, position * productRowHeight);
            widget.showLine(list.m_table.lines()[std::size_t(position)]);
        }
        int add() {
            list.newRow();
            return size() - 1;
        }
        // Parked above the content, out of sight, rather than hidden: showing a row again would
        // lay out and show its nine cells each time the grid scrolls.
        void park(int row) {
            InvoiceGridRow& widget = *list.m_pool[std::size_t(row)];
            if (!widget.line())
                return;
            widget.showLine(nullptr);
            widget.move(0, parkedRowTop);
        }
    } rows{*this, linesShown};
    RowPool::layOut(rows, RowPool::inView(m_table.lineCount(), m_scrollArea->verticalScrollBar()->value(),
                                          m_scrollArea->viewport()->height(), productRowHeight, extraRows));
}

void ProductList::scrollToRow(int rowIndex) {
    // The line may be new to the grid (added without telling the table's watchers).
    resizeContent();
    QScrollBar* scrollBar = m_scrollArea->verticalScrollBar();
    const int top = scrollBar->value();
    if (rowIndex >= 0) {
        const int rowTop = rowIndex * productRowHeight;
        const int viewHeight = m_scrollArea->viewport()->height();
        if (rowTop < top)
            scrollBar->setValue(rowTop);
        else if (rowTop + productRowHeight > top + viewHeight)
            scrollBar->setValue(rowTop + productRowHeight - viewHeight);
    }
    // A scroll has laid the rows out already (the scroll bar's signal).
    if (scrollBar->value() == top)
        layoutRows(LinesShown::Changed);
}

InvoiceGridRow* ProductList::rowWidget(int rowIndex) const {
    const auto& lines = m_table.lines();
    if (rowIndex < 0 || rowIndex >= int(lines.size()))
        return nullptr;
    const auto found = std::find_if(m_pool.begin(), m_pool.end(),
                                    [&](const InvoiceGridRow* row) { return row->line() == lines[rowIndex]; });
    return found == m_pool.end() ? nullptr : *found;
}

int ProductList::builtRowCount() const {
    return int(std::count_if(m_pool.begin(), m_pool.end(),
                             [](const InvoiceGridRow* row) { return row->line() != nullptr; }));
}

bool ProductList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_scrollArea->viewport() && event->type() == QEvent::Resize)
        layoutRows(LinesShown::Unchanged);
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

int ProductList::paintedRowCount() const { return m_table.lineCount(); }

int ProductList::paintedColumnCount() const { return GridColumns::count; }

QString ProductList::columnTitle(int column) const { return GridColumns::titles()[std::size_t(column)]; }

QRect ProductList::columnTitleRect(int column) const {
    const TableTitleText& title = *m_headerCells[std::size_t(column)];
    return QRect(title.mapTo(this, QPoint(0, 0)), title.size());
}

QString ProductList::cellText(int row, int column) const {
    if (m_pool.empty())
        return {};
    // Every row of the pool has the same cells, and a cell reads its text from any line.
    return m_pool.front()->cells()[std::size_t(column)]->textOf(*m_table.lines()[std::size_t(row)]);
}

QRect ProductList::cellRect(int row, int column) const {
    if (std::size_t(column) >= m_columnWidths.size())
        return {};
    const auto widths = m_columnWidths.begin();
    const int left = std::accumulate(widths, widths + column, 0);
    const QPoint topLeft = m_content->mapTo(this, QPoint(left, row * productRowHeight));
    return QRect(topLeft, QSize(m_columnWidths[std::size_t(column)], productRowHeight));
}

bool ProductList::isEditableColumn(int column) const {
    return !m_pool.empty() && m_pool.front()->cells()[std::size_t(column)]->widget();
}
