#pragma once

#include "controllers/costs_controller.h"
#include "core/focus_handle.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QLineEdit;

// Opens the catalogue picker for a cost's row over the screen handle given.
using CostsCatalogueOpener = std::function<void(QWidget* screen, Cost& cost)>;

// The width of a column, as a share of the dialog's content width.
int costColumnWidth(CostColumn column, int contentWidth);

// One row of the costs dialog: the six inputs of a cost, bound to its buffers and to the
// row's focus handles. Arrows move through CostsController's keyboard order, Enter moves on
// (or opens the catalogue from an empty designation, or adds a row from the last column),
// Delete removes this very row.
class CostRow final : public QWidget {
    Q_OBJECT
public:
    CostRow(CostRowState& state, CostsController& controller, CostsCatalogueOpener openCatalogue,
            int contentWidth, QWidget* parent = nullptr);

    int index() const { return m_state->index; }
    Cost& cost() const { return m_state->cost; }
    const CostRowState& state() const { return *m_state; }
    QLineEdit* input(CostColumn column) const { return m_inputs[static_cast<int>(column)]; }

private:
    KeyResult handleKey(CostColumn column, const QKeyEvent& event);
    void handleEnter(CostColumn column);

    QPointer<CostRowState> m_state;
    CostsController& m_controller;
    CostsCatalogueOpener m_openCatalogue;
    std::array<QLineEdit*, costColumnCount> m_inputs{};
};
