#pragma once

#include "core/app_error.h"
#include "core/observable.h"
#include "models/end_of_day_sheet.h"
#include "services/end_of_day_store.h"

#include <QDate>

#include <optional>

// The end-of-day sheet of one register and one day while a dialog edits it: read from the
// store when it is made, changed by the cashier's entries, written back by save(). It knows
// whether what is shown differs from what was saved, so that nothing typed goes unnoticed.
class EndOfDaySheetController final : public Observable {
    Q_OBJECT
public:
    EndOfDaySheetController(EndOfDayStore store, qint64 cashRegisterNumber, const QDate& day,
                            QObject* parent = nullptr);

    const EndOfDaySheet& sheet() const { return m_sheet; }
    qint64 cashRegisterNumber() const { return m_cashRegisterNumber; }
    const QDate& day() const { return m_day; }
    // Why the saved sheet could not be read; the sheet then starts empty and a save replaces
    // the unreadable file.
    const std::optional<AppError>& readError() const { return m_readError; }
    bool hasUnsavedChanges() const { return m_sheet != m_saved; }

    void setCount(int denominationIndex, int count);
    void setCashFloat(Money cashFloat);
    void addCheque(Cheque cheque);
    void removeCheque(int index);

    // Writes the sheet; on failure the error is given back and the changes stay unsaved.
    std::optional<AppError> save();

private:
    void _change(const EndOfDaySheet& changed);

    EndOfDayStore m_store;
    qint64 m_cashRegisterNumber;
    QDate m_day;
    EndOfDaySheet m_sheet;
    EndOfDaySheet m_saved;
    std::optional<AppError> m_readError;
};
