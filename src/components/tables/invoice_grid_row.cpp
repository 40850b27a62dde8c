#include "components/tables/invoice_grid_row.h"

#include "components/table_cells/input_table_line.h"

#include <QHBoxLayout>
#include <QPalette>

QWidget* InvoiceGridRow::createWidget(QWidget* parent, const std::vector<int>& columnWidths) const {
    auto* widget = new InvoiceGridRowWidget(isFrozen(), parent);
    widget->setCells(m_buildCells(widget));
    widget->setColumnWidths(columnWidths);
    return widget;
}

InvoiceGridRowWidget::InvoiceGridRowWidget(bool frozen, QWidget* parent) : QWidget(parent) {
    setFixedHeight(InputTableLine::cellHeight);
    if (frozen) {
        setAutoFillBackground(true);
        QPalette grey = palette();
        grey.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
        setPalette(grey);
    }
}

void InvoiceGridRowWidget::setCells(std::vector<QWidget*> cells) {
    m_cells = std::move(cells);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QWidget* cell : m_cells)
        layout->addWidget(cell);
    layout->addStretch(1);
}

void InvoiceGridRowWidget::setColumnWidths(const std::vector<int>& widths) {
    for (std::size_t i = 0; i < m_cells.size() && i < widths.size(); ++i)
        m_cells[i]->setFixedWidth(widths[i]);
}
