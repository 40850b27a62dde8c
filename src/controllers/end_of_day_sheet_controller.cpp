/*
 * Edits one sheet by keeping two copies, the one shown and the one last saved, whose difference is
 * the unsaved changes. Each setter alters a copy of the shown sheet and hands it to _change(),
 * which stores it and notifies only if it differs.
 */
#include "controllers/end_of_day_sheet_controller.h"

EndOfDaySheetController::EndOfDaySheetController(EndOfDayStore store, qint64 cashRegisterNumber, const QDate& day,
                                                 QObject* parent)
    : Observable(parent), m_store(std::move(store)), m_cashRegisterNumber(cashRegisterNumber), m_day(day) {
    // A day without a saved sheet starts empty and is no error; a failed read leaves m_saved empty
    // too and keeps the reason.
    try {
        m_saved = m_store.load(cashRegisterNumber, day).value_or(EndOfDaySheet{});
    } catch (const AppError& error) {
        m_readError = error;
    }
    m_sheet = m_saved;
}

void EndOfDaySheetController::_change(const EndOfDaySheet& changed) {
    if (changed == m_sheet)
        return;
    m_sheet = changed;
    notifyListeners();
}

void EndOfDaySheetController::setCount(int denominationIndex, int count) {
    EndOfDaySheet changed = m_sheet;
    changed.drawer.setCount(denominationIndex, count);
    _change(changed);
}

void EndOfDaySheetController::setCashFloat(Money cashFloat) {
    EndOfDaySheet changed = m_sheet;
    changed.cashFloat = cashFloat;
    _change(changed);
}

void EndOfDaySheetController::addCheque(Cheque cheque) {
    EndOfDaySheet changed = m_sheet;
    changed.cheques.push_back(std::move(cheque));
    _change(changed);
}

void EndOfDaySheetController::removeCheque(int index) {
    // An index outside the list is ignored; after a removal the later cheques move down by one.
    if (index < 0 || index >= int(m_sheet.cheques.size()))
        return;
    EndOfDaySheet changed = m_sheet;
    changed.cheques.erase(changed.cheques.begin() + index);
    _change(changed);
}

std::optional<AppError> EndOfDaySheetController::save() {
    try {
        m_store.save(m_cashRegisterNumber, m_day, m_sheet);
    } catch (const AppError& error) {
        return error;
    }
    // Reached only after a successful write. Listeners are told although the sheet is the same,
    // because hasUnsavedChanges() and readError() may have changed.
    m_saved = m_sheet;
    m_readError.reset();
    notifyListeners();
    return std::nullopt;
}
