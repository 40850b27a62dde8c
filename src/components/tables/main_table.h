#pragma once

#include <QWidget>

class ControllerRegistry;
class ProductList;

// The grid screen of the invoice entry. It follows the chosen client and the table: once a
// client is chosen it makes sure the grid has a line to type in. The client search card above it and the side column belong to NewInvoice.
class MainTable : public QWidget {
    Q_OBJECT
public:
    explicit MainTable(ControllerRegistry& registry, QWidget* parent = nullptr);

    ProductList* productList() const { return m_productList; }

private:
    void redraw();

    ControllerRegistry& m_registry;
    ProductList* m_productList;
};
