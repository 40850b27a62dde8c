/*
 * Keeps the rows of the costs dialog and moves them to and from the server. What the cashier types
 * lives in each row's text buffers; saveCosts() copies it into the cost's values, and showLines()
 * replaces the rows with booked lines. The controller is the parent of the rows, and each row of
 * its focus handles, so a row that leaves the list is deleted explicitly with deleteLater(). Focus
 * moves are worked out from the current rows at each call.
 */
#include "controllers/costs_controller.h"

#include "api/api_service.h"
#include "core/controller_registry.h"
#include "core/focus_handle.h"
#include "core/text_buffer.h"

#include <algorithm>

TextBuffer& costBuffer(const Cost& cost, CostColumn column) {
    switch (column) {
    case CostColumn::Code:
        return *cost.codeBuffer;
    case CostColumn::Designation:
        return *cost.designationBuffer;
    case CostColumn::PieceNumber:
        return *cost.pieceNumberBuffer;
    case CostColumn::Amount:
        return *cost.amountBuffer;
    case CostColumn::TaxRate:
        return *cost.taxRateBuffer;
    case CostColumn::TaxAmount:
        return *cost.taxAmountBuffer;
    }
    return *cost.codeBuffer;
}

CostRowState::CostRowState(int index, Cost cost, QObject* parent)
    : QObject(parent), index(index), cost(std::move(cost)) {
    // A reference to the pointer, so that the assignment fills the array's slot and not a copy.
    for (FocusHandle*& handle : m_focus)
        handle = new FocusHandle(this);
}

CostsController::CostsController(ControllerRegistry& registry) : m_api(registry.get<ApiService>()) {
    m_rows.push_back(makeRow(0, Cost()));
}

CostRowState* CostsController::makeRow(int index, Cost cost) { return new CostRowState(index, std::move(cost), this); }

std::vector<FocusHandle*> CostsController::fieldFocus() const {
    std::vector<FocusHandle*> handles;
    handles.reserve(m_rows.size() * costColumnCount);
    for (const CostRowState* row : m_rows)
        handles.insert(handles.end(), row->focusHandles().begin(), row->focusHandles().end());
    return handles;
}

void CostsController::addRow() {
    // Rows are not renumbered after a removal: with 0, 1 and 2, removing 1 leaves two rows, and
    // the next one added is numbered 2 again.
    m_rows.push_back(makeRow(static_cast<int>(m_rows.size()), Cost()));
    notifyListeners();
}

void CostsController::removeRow(const CostRowState& row) {
    const auto found = std::find(m_rows.begin(), m_rows.end(), &row);
    if (found == m_rows.end())
        return;
    // Position and focused column are noted before the erase, which invalidates the iterator and
    // takes the row out of the list.
    const auto position = static_cast<std::size_t>(found - m_rows.begin());
    const auto focusedColumn = std::find_if(row.focusHandles().begin(), row.focusHandles().end(),
                                            [](const FocusHandle* handle) { return handle->hasFocus(); });
    const bool hadFocus = focusedColumn != row.focusHandles().end();
    // The handles follow the enum's order, so an offset of 2 is PieceNumber.
    const auto column = static_cast<CostColumn>(hadFocus ? focusedColumn - row.focusHandles().begin() : 0);

    CostRowState* removed = *found;
    m_rows.erase(found);
    // The key press that asked for the removal is still being delivered to this row's input.
    removed->deleteLater();
    if (m_rows.empty())
        m_rows.push_back(makeRow(0, Cost()));
    notifyListeners();

    // Removing the last of three rows gives min(2, 1) = 1, the row above; removing the only row
    // gives 0, the empty row just added.
    if (hadFocus)
        m_rows[std::min(position, m_rows.size() - 1)]->focus(column).requestFocus();
}

void CostsController::moveFocus(int step) {
    const std::vector<FocusHandle*> handles = fieldFocus();
    const auto focused = std::find_if(handles.begin(), handles.end(),
                                      [](const FocusHandle* handle) { return handle->hasFocus(); });
    if (focused == handles.end())
        return;
    // Signed, so that a step back from the first input gives -1 and is refused below. With two
    // rows, a step of 1 from handle 5 reaches 6, the second row's code.
    const auto target = (focused - handles.begin()) + step;
    if (target < 0 || target >= static_cast<std::ptrdiff_t>(handles.size()))
        return;
    (*focused)->unfocus();
    handles[static_cast<std::size_t>(target)]->requestFocus();
}

bool CostsController::codeOrValueSet(const CostRowState& row) const {
    return !row.cost.codeBuffer->text().isEmpty() && !row.cost.designationBuffer->text().isEmpty();
}

void CostsController::showLines(const std::vector<CashRegisterLine>& lines) {
    std::vector<CostRowState*> rows;
    for (const CashRegisterLine& line : lines)
        rows.push_back(makeRow(static_cast<int>(rows.size()), Cost::fromCashRegisterLine(line)));
    if (rows.empty())
        rows.push_back(makeRow(0, Cost()));
    replaceRows(std::move(rows));
}

void CostsController::replaceRows(std::vector<CostRowState*> rows) {
    // Dropping the pointers alone would keep the old rows alive as children of the controller.
    for (CostRowState* row : m_rows)
        row->deleteLater();
    m_rows = std::move(rows);
    notifyListeners();
}

namespace {

// Spaces count as text, so a row holding a single space is not blank.
bool isBlank(const Cost& cost) {
    for (int column = 0; column < costColumnCount; ++column) {
        if (!costBuffer(cost, static_cast<CostColumn>(column)).text().isEmpty())
            return false;
    }
    return true;
}

} // namespace

void CostsController::saveCosts(SaveDone onSaved, SaveFailed onFailed) {
    std::vector<Cost> sent;
    for (CostRowState* row : m_rows) {
        Cost& cost = row->cost;
        cost.code = cost.codeBuffer->text();
        cost.designation = cost.designationBuffer->text();
        cost.pieceNumber = cost.pieceNumberBuffer->text();
        cost.amount = cost.amountBuffer->text();
        cost.taxRate = cost.taxRateBuffer->text();
        cost.taxAmount = cost.taxAmountBuffer->text();
        // An untouched row (the one offered on an empty day, or added and never filled) is no cost.
        if (!isBlank(cost))
            sent.emplace_back(cost.code, cost.designation, cost.pieceNumber, cost.amount, cost.taxRate,
                              cost.taxAmount);
    }

    // Set before the request leaves, so a dialog reopened before the answer already finds the rows
    // marked unsaved; a failure leaves it set.
    m_unsavedRows = true;
    const quint64 generation = ++m_saveGeneration;
    const auto failed = [onFailed](const AppError& error) {
        if (onFailed)
            onFailed(error);
    };
    // The controller outlives the dialog, which closes before the answer arrives.
    m_api.updateCosts(
        this, sent, m_saveKey,
        [this, generation, onSaved] {
            // If save 2 starts before save 1 is answered, answer 1 compares 1 with 2 and leaves
            // the flag set, but its onSaved still runs.
            if (generation == m_saveGeneration)
                m_unsavedRows = false;
            if (onSaved)
                onSaved();
        },
        failed);
}

void CostsController::loadCurrentLines(QObject* context, std::function<void()> onLoaded, SaveFailed onFailed) {
    m_api.getCurrentCashRegisterLines(
        context,
        [this, onLoaded = std::move(onLoaded)](const std::vector<CashRegisterLine>& lines) {
            // The rows are in place before onLoaded runs, so it can read them; it must not be
            // empty, as it is called without a test.
            showLines(lines);
            onLoaded();
        },
        std::move(onFailed));
}

void CostsController::fetchCatalogue(QObject* context, std::function<void(std::vector<Cost>)> onDone,
                                     SaveFailed onFailed) {
    m_api.getCosts(context, std::move(onDone), std::move(onFailed));
}
