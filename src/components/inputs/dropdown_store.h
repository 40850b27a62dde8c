#pragma once

#include <QComboBox>

class ControllerRegistry;

// The chosen client's stores, each shown by its city (its name when it has no city). Built
// with the store row, after every client choice: it first hands the client's stores to
// StoreDropdownController, so the first store is selected again. Picking a store selects it;
// the shown store follows the controller.
class DropdownStore final : public QComboBox {
    Q_OBJECT
public:
    explicit DropdownStore(ControllerRegistry& registry, QWidget* parent = nullptr);

    // Texts longer than `width` pixels are cut with an ellipsis.
    void setShownWidth(int width);

private:
    void showSelectedStore();

    ControllerRegistry& m_registry;
};
