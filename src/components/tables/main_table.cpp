#include "components/tables/main_table.h"

#include "components/tables/grid_columns.h"
#include "components/tables/product_list.h"
#include "controllers/client_controller.h"
#include "controllers/table_controller.h"
#include "core/controller_registry.h"
#include "gui/services/table_service.h"

#include <QVBoxLayout>

namespace {

std::vector<GridHeaderCellPtr> headerCells() {
    std::vector<GridHeaderCellPtr> cells;
    for (int i = 0; i < GridColumns::count; ++i)
        cells.push_back(std::make_shared<TableHeaderCell>(GridColumns::titles()[i], GridColumns::headerFractions[i]));
    return cells;
}

} // namespace

MainTable::MainTable(ControllerRegistry& registry, QWidget* parent) : QWidget(parent), m_registry(registry) {
    // The header is in the table before the grid first draws it.
    registry.get<TableController>().setHeaderCells(headerCells());
    m_productList = new ProductList(registry, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(m_productList, 1);
    connect(&registry.get<ClientController>(), &Observable::changed, this, &MainTable::redraw);
    connect(&registry.get<TableController>(), &Observable::changed, this, &MainTable::redraw);
    redraw();
}

void MainTable::redraw() {
    TableController& table = m_registry.get<TableController>();
    // A new invoice empties the header with the rest of the table.
    const bool headerMissing = table.headerCells().empty();
    if (headerMissing)
        table.setHeaderCells(headerCells());
    const bool lineMissing = m_registry.get<ClientController>().client() && table.rows().empty();
    if (lineMissing)
        TableService(m_registry).addNewLine({.invoicePendingLine = std::nullopt, .notify = false});
    // Neither change tells the table's watchers, so the grid is brought up to date here.
    if (headerMissing || lineMissing)
        m_productList->refresh();
}
