#include "components/tables/invoice_grid_row.h"

#include "components/table_cells/input_table_line.h"
#include "components/table_cells/line_cell.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <numeric>

InvoiceGridRowWidget::InvoiceGridRowWidget(QWidget* parent) : QWidget(parent) {
    setFixedHeight(InputTableLine::cellHeight);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    setPalette(grey);
}

InvoiceGridRowWidget::~InvoiceGridRowWidget() {
    // The widgets go with the row's children.
    for (LineCell* cell : m_cells) {
        if (!cell->widget())
            delete cell;
    }
}

void InvoiceGridRowWidget::setCells(std::vector<LineCell*> cells) {
    m_cells = std::move(cells);
}

void InvoiceGridRowWidget::setColumnWidths(const std::vector<int>& widths) {
    int left = 0;
    for (std::size_t i = 0; i < m_cells.size() && i < widths.size(); ++i) {
        m_cells[i]->setArea(QRect(left, 0, widths[i], height()));
        left += widths[i];
    }
    setFixedWidth(std::accumulate(widths.begin(), widths.end(), 0));
    update();
}

void InvoiceGridRowWidget::showLine(const ArticleLinePtr& line) {
    m_line = line;
    const bool frozen = line && !line->isOrdinary();
    if (autoFillBackground() != frozen)
        setAutoFillBackground(frozen);
    for (LineCell* cell : m_cells)
        cell->showLine(line);
}

bool InvoiceGridRowWidget::holdsFocus() const {
    const QWidget* focused = QApplication::focusWidget();
    return focused && isAncestorOf(focused);
}

void InvoiceGridRowWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (const LineCell* cell : m_cells)
        cell->paint(painter);
}
