/*
 * Builds the inputs of one cost row and turns their keys into controller calls. Each input is
 * bound to a buffer of the cost and to a focus handle of the row's state, whose key handler leads
 * to handleKey. Moving, adding and removing are left to CostsController; the row itself decides
 * which key and column ask for what.
 */
#include "components/rows/cost_row.h"

#include "core/focus_handle.h"
#include "ui_kit/bindings.h"
#include "ui_kit/theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

// How one column looks: its fraction of the content width, its alignment and the unit after the
// input, null when it has none.
struct ColumnLook {
    double widthShare;
    bool numeric; // a number input: right-aligned, wider left margin
    const char* suffix;
};

// Code, designation, voucher number, amount, VAT rate, VAT amount.
constexpr std::array<ColumnLook, costColumnCount> columnLooks{{
    {0.10, false, nullptr},
    {0.30, false, nullptr},
    {0.10, true, nullptr},
    {0.20, true, "€"},
    {0.10, true, "%"},
    {0.10, true, "€"},
}};

// The enumerator's value is the index, so columnLooks must list its columns in the order of
// CostColumn.
const ColumnLook& lookOf(CostColumn column) { return columnLooks[static_cast<std::size_t>(column)]; }

// Any text is accepted, the numeric columns included: the amounts travel as typed.
QLineEdit* makeInput(CostColumn column, int width, QWidget* row) {
    const ColumnLook& look = lookOf(column);
    auto* cell = new QWidget(row);
    cell->setFixedWidth(width);
    auto* layout = new QHBoxLayout(cell);
    layout->setContentsMargins(look.numeric ? 8 : 5, 0, 5, 0);
    layout->setSpacing(2);

    auto* input = new QLineEdit(cell);
    input->setObjectName(QStringLiteral("costInput"));
    input->setFrame(false);
    input->setAlignment(look.numeric ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    Theme::setLook(*input, Theme::Look::UnderlinedInput);
    layout->addWidget(input, 1);
    if (look.suffix)
        layout->addWidget(new QLabel(QString::fromUtf8(look.suffix), cell));
    // The row must already have its layout, which the constructor creates before the first call.
    row->layout()->addWidget(cell);
    return input;
}

} // namespace

int costColumnWidth(CostColumn column, int contentWidth) {
    // The cast drops the fraction: a share of 0.30 of 1001 gives 300.
    return static_cast<int>(lookOf(column).widthShare * contentWidth);
}

CostRow::CostRow(CostRowState& state, CostsController& controller, CostsCatalogueOpener openCatalogue,
                 int contentWidth, QWidget* parent)
    : QWidget(parent), m_state(&state), m_controller(controller), m_openCatalogue(std::move(openCatalogue)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The shares add up to 0.90. With a content width of 1000 the cells take 900, and this stretch
    // and its twin at the end split any space left over, which centres the row.
    layout->addStretch(1);
    for (int index = 0; index < costColumnCount; ++index) {
        const auto column = static_cast<CostColumn>(index);
        QLineEdit* input = makeInput(column, costColumnWidth(column, contentWidth), this);
        m_inputs[static_cast<std::size_t>(index)] = input;
        bindText(costBuffer(state.cost, column), *input);
        FocusHandle& handle = state.focus(column);
        // The handle outlives this row when the dialog closes; a later row takes it over.
        handle.setKeyHandler([row = QPointer<CostRow>(this), column](const QKeyEvent& event) {
            return row ? row->handleKey(column, event) : KeyResult::Ignored;
        });
        bindFocus(handle, *input);
    }
    layout->addStretch(1);
}

KeyResult CostRow::handleKey(CostColumn column, const QKeyEvent& event) {
    // m_state is a QPointer and turns null once the row's state is deleted; the keys are then
    // ignored.
    if (event.type() != QEvent::KeyPress || !m_state)
        return KeyResult::Ignored;
    // Held keys repeat; only the first press acts, but a repeated arrow must not move the caret.
    const bool keyDown = !event.isAutoRepeat();
    const auto move = [this, keyDown](int step) {
        if (keyDown)
            m_controller.moveFocus(step);
        return KeyResult::Handled;
    };
    switch (event.key()) {
    case Qt::Key_Right:
        return move(1);
    case Qt::Key_Left:
        return move(-1);
    // Up and Down step by a whole row of columns, so in an order that runs row by row the focus
    // stays in its column: with six columns, position 8 goes to 2 or 14.
    case Qt::Key_Up:
        return move(-costColumnCount);
    case Qt::Key_Down:
        return move(costColumnCount);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (keyDown)
            handleEnter(column);
        return KeyResult::Handled;
    case Qt::Key_Delete:
        if (keyDown)
            m_controller.removeRow(*m_state);
        return KeyResult::Ignored;
    default:
        return KeyResult::Ignored;
    }
}

// Enter depends on the column: designation either moves on or opens the catalogue, the VAT amount
// adds a row, and the others go one input to the right.
void CostRow::handleEnter(CostColumn column) {
    switch (column) {
    case CostColumn::Designation:
        // Once a code or value is set there is nothing to pick, so Enter just moves on. Otherwise
        // the catalogue gets this row as its screen and the cost to work on.
        if (m_controller.codeOrValueSet(*m_state))
            m_controller.moveFocus(1);
        else
            m_openCatalogue(this, m_state->cost);
        return;
    case CostColumn::TaxAmount:
        m_controller.addRow();
        return;
    default:
        m_controller.moveFocus(1);
        return;
    }
}
