#include "components/tables/invoice_grid_row.h"

#include "components/table_cells/input_table_line.h"
#include "components/table_cells/line_cell.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>

#include <algorithm>

InvoiceGridRow::InvoiceGridRow(QWidget* parent) : QWidget(parent) {
    setFixedHeight(InputTableLine::cellHeight);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    setPalette(grey);
}

// Before the row's children: a cell takes its widget with it.
InvoiceGridRow::~InvoiceGridRow() { qDeleteAll(m_cells); }

void InvoiceGridRow::setCells(std::vector<LineCell*> cells) {
    m_cells = std::move(cells);
}

void InvoiceGridRow::setColumnWidths(const std::vector<int>& widths) {
    const std::size_t count = std::min(m_cells.size(), widths.size());
    int left = 0;
    for (std::size_t i = 0; i < count; ++i) {
        m_cells[i]->setArea(QRect(left, 0, widths[i], height()));
        left += widths[i];
    }
    setFixedWidth(left);
    // From the right: each cell's message line ends where the next cell holding a widget begins.
    int messageLineEnd = left - 1;
    for (std::size_t i = count; i-- > 0;) {
        m_cells[i]->setMessageLineEnd(messageLineEnd);
        if (m_cells[i]->widget())
            messageLineEnd = m_cells[i]->area().left() - 1;
    }
    update();
}

void InvoiceGridRow::showLine(const ArticleLinePtr& line) {
    // A copy: `line` may be m_line itself (a row redrawing its line).
    const ArticleLinePtr shown = m_line;
    m_line = line;
    const bool frozen = line && !line->isOrdinary();
    if (autoFillBackground() != frozen)
        setAutoFillBackground(frozen);
    for (LineCell* cell : m_cells)
        cell->showLine(line);
    // A line the grid no longer shows keeps no focus handles, unless it has or awaits the focus.
    if (shown && shown != line)
        shown->releaseIdleFocus();
}

bool InvoiceGridRow::holdsFocus() const {
    const QWidget* focused = QApplication::focusWidget();
    return focused && isAncestorOf(focused);
}

void InvoiceGridRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (const LineCell* cell : m_cells)
        cell->paint(painter);
}
