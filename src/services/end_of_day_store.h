#pragma once

#include "models/end_of_day_sheet.h"

#include <QDate>
#include <QString>

#include <optional>

// Keeps the end-of-day sheet of each register and day in a file of its own in the user's data
// folder ("caisse-1-2025-03-10.json"), so that a count typed at closing is there again when the
// dialog reopens, even after the program was closed. A save replaces the file atomically: the
// new sheet is written beside it and renamed over it only once complete, so a save cut short
// (full disk, power cut) leaves the previous sheet whole.
class EndOfDayStore final {
public:
    // The data folder of the program, "fin-de-journee" inside it.
    static QString defaultFolder();

    explicit EndOfDayStore(QString folder = defaultFolder()) : m_folder(std::move(folder)) {}

    QString pathFor(qint64 cashRegisterNumber, const QDate& day) const;

    // The sheet saved for that register and day; absent when none was. Throws AppError when a
    // file is there but cannot be read.
    std::optional<EndOfDaySheet> load(qint64 cashRegisterNumber, const QDate& day) const;
    // Throws AppError when the sheet could not be written whole; the previous one then stays.
    void save(qint64 cashRegisterNumber, const QDate& day, const EndOfDaySheet& sheet) const;

private:
    QString m_folder;
};
