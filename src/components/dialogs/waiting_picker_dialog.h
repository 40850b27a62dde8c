#pragma once

#include "components/dialogs/list_picker_dialog.h"
#include "models/most_recent_first.h"

#include <functional>
#include <vector>

class ControllerRegistry;

// A picker of a client's waiting work (orders, pending invoices) to load into the invoice
// entry. Choosing an entry first asks "Attention" when the invoice entry holds articles; once
// the cashier agrees the entry is loaded (progress bar on meanwhile) and the picker closes with
// the result accepted. A refusal, a failure (its error shown) or Escape leave the invoice entry
// as it was; only Escape closes the picker. A choice made while an earlier one still waits for
// the server does nothing.
class WaitingPickerDialog : public ListPickerDialog {
    Q_OBJECT
public:
    // The line shown under each entry.
    static inline const QString sellerSubtitle = QStringLiteral("Code vendeur : ");

    // Loads the entry at `index` into the invoice entry, with requests tied to `context`; then
    // exactly one of onLoaded or onFailed runs.
    using LoadEntry = std::function<void(int index, QObject* context, std::function<void()> onLoaded, Failed onFailed)>;

    // `entryTexts` are the entries' first lines; `question` is the "Attention" text.
    WaitingPickerDialog(ControllerRegistry& registry, const QString& title, const QStringList& entryTexts,
                        QString question, LoadEntry load, QWidget* screen);

protected:
    void chooseEntry(int index) override;

private:
    // The cashier agreed: the entry is loaded, the picker stays open when that fails.
    void _load(int index);

    ControllerRegistry& m_registry;
    QString m_question;
    LoadEntry m_load;
    // "Attention" is open: a second choice waits for its answer.
    bool m_asking = false;
};

// A waiting-work picker over records that carry their creation date text (createdAt): the
// records handed in are sorted in place, most recent first (those without a date last), and
// listed in that order.
template <typename Record> class RecordPickerDialog : public WaitingPickerDialog {
public:
    using Load = std::function<void(const Record& record, QObject* context, std::function<void()> onLoaded,
                                    Failed onFailed)>;
    using EntryText = QString (*)(const Record& record);

    // As listed.
    const std::vector<Record>& records() const { return m_records; }

protected:
    RecordPickerDialog(ControllerRegistry& registry, const QString& title, QString question,
                       std::vector<Record> records, EntryText entryText, Load load, QWidget* screen)
        : WaitingPickerDialog(
              registry, title, sortedEntries(records, entryText), std::move(question),
              [this, load = std::move(load)](int index, QObject* context, std::function<void()> onLoaded,
                                             Failed onFailed) {
                  load(m_records[std::size_t(index)], context, std::move(onLoaded), std::move(onFailed));
              },
              screen),
          m_records(std::move(records)) {}

private:
    static QStringList sortedEntries(std::vector<Record>& records, EntryText entryText) {
        MostRecentFirst::sort(records, [](const Record& record) { return record.createdAt; });
        QStringList texts;
        for (const Record& record : records)
            texts << entryText(record);
        return texts;
    }

    std::vector<Record> m_records;
};
