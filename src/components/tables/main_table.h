#pragma once

#include <QWidget>

class ControllerRegistry;
class ProductList;

// The grid screen of the invoice entry. While it is there, FirstLineRule gives the invoice a line
// to type in once a client is chosen. The client search card above it and the side column
// belong to NewInvoice.
class MainTable final : public QWidget {
    Q_OBJECT
public:
    explicit MainTable(ControllerRegistry& registry, QWidget* parent = nullptr);

    ProductList* productList() const { return m_productList; }

private:
    ProductList* m_productList;
};
