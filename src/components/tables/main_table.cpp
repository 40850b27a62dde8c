#include "components/tables/main_table.h"

#include "components/tables/product_list.h"
#include "controllers/client_controller.h"
#include "controllers/table_controller.h"
#include "core/controller_registry.h"
#include "gui/services/table_service.h"

#include <QVBoxLayout>

MainTable::MainTable(ControllerRegistry& registry, QWidget* parent) : QWidget(parent), m_registry(registry) {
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
    if (!m_registry.get<ClientController>().client() || table.lineCount() > 0)
        return;
    TableService(m_registry).addNewLine({.invoicePendingLine = std::nullopt, .notify = false});
    // The line does not tell the table's watchers, so the grid is brought up to date here.
    m_productList->refresh();
}
