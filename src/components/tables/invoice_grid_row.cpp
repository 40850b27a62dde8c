#include "components/tables/invoice_grid_row.h"

#include "components/table_cells/input_table_line.h"
#include "components/table_cells/line_cell.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPalette>

#include <numeric>

InvoiceGridRowWidget::InvoiceGridRowWidget(QWidget* parent) : QWidget(parent) {
    setFixedHeight(InputTableLine::cellHeight);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    setPalette(grey);
}

void InvoiceGridRowWidget::setCells(std::vector<LineCell*> cells) {
    m_cells = std::move(cells);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (LineCell* cell : m_cells) {
        m_widgets.push_back(cell->widget());
        layout->addWidget(cell->widget());
    }
    layout->addStretch(1);
}

void InvoiceGridRowWidget::setColumnWidths(const std::vector<int>& widths) {
    for (std::size_t i = 0; i < m_widgets.size() && i < widths.size(); ++i)
        m_widgets[i]->setFixedWidth(widths[i]);
    setFixedWidth(std::accumulate(widths.begin(), widths.end(), 0));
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
