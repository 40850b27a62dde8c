/*
 * Fills the screen with the product list and sets up the rule that supplies the invoice's first
 * line. The rule adds it by calling back into TableService; that callback holds the registry by
 * reference, so the registry must outlive it.
 */
#include "components/tables/main_table.h"

#include "components/tables/product_list.h"
#include "controllers/client_controller.h"
#include "controllers/first_line_rule.h"
#include "controllers/table_controller.h"
#include "core/controller_registry.h"
#include "gui/screen_services/table_service.h"

#include <QVBoxLayout>

MainTable::MainTable(ControllerRegistry& registry, QWidget* parent) : QWidget(parent) {
    m_productList = new ProductList(registry, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(m_productList, 1);
    // The line goes through the table, which tells the grid: the grid only draws.
    new FirstLineRule(registry.get<ClientController>(), registry.get<TableController>(),
                      [&registry] { TableService(registry).addNewLine(); }, this);
}
