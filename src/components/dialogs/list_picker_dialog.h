#pragma once

#include "controllers/chosen_entry_fetch.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class ControllerRegistry;
class FocusHandle;
class QListWidget;

// A picker: a scrolling list of entries, half the window wide and high, each entry with a focus
// handle of its own. The first entry has the focus when the picker opens and the entry holding
// the focus is drawn on light grey. Up and Down move between entries (no wrap-around), Enter or
// a click chooses, Escape closes with the result false (rejected), F1 to F12 are swallowed.
// What choosing does is the subclass's business; most pickers fetch the chosen entry again
// (fetchChosenEntry) through a fetch their service hands them, so that no picker calls the server.
//
// The entries are the rows of one list view, so that long lists build at once and scroll
// without rebuilding; each entry's focus handle follows the list's current row while the list
// has the keyboard focus, and a focus request on a handle makes its row current.
class ListPickerDialog : public QDialog {
    Q_OBJECT
public:
    // One fetch of the chosen entry: `answered(true)` once the entry came back and was
    // handed over, `answered(false)` when the server knows it no more, or `failed`.
    using Answered = ChosenEntryFetch::Answered;
    using Failed = ChosenEntryFetch::Failed;
    using Fetch = ChosenEntryFetch::Fetch;

    ListPickerDialog(ControllerRegistry& registry, const QString& title, const QStringList& entryTexts,
                     QWidget* screen);

    // The texts of the entries, one per record, in their order.
    template <typename Record, typename TextOf>
    static QStringList entryTexts(const std::vector<Record>& records, TextOf textOf) {
        QStringList texts;
        texts.reserve(qsizetype(records.size()));
        for (const Record& record : records)
            texts << textOf(record);
        return texts;
    }

    QListWidget* list() const { return m_list; }
    FocusHandle* entryFocus(int index) const { return m_handles[std::size_t(index)]; }
    // The entry drawn as focused, -1 when none is.
    int highlightedEntry() const;

    void done(int result) override;

protected:
    // Enter on, or a click on, the entry at `index`.
    virtual void chooseEntry(int index) = 0;

    struct FetchRule {
        // Shows the not-found message when the entry is gone (the picker stays open either way).
        bool tellNotFound;
        // The result the picker closes with after a failure, once the error is shown; absent, the
        // picker stays open for another choice.
        std::optional<int> resultAfterFailure;
    };
    // The chosen entry fetched again (ChosenEntryFetch): one at a time, with the progress bar on;
    // found, the picker closes accepted. A picker closed while the answer is on its way drops it.
    void fetchChosenEntry(const Fetch& fetch, FetchRule rule);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _handleEnterKey();
    void _redraw();
    // Each handle's hasFocus() follows the current row and the list's keyboard focus.
    void _followFocus();

    std::vector<FocusHandle*> m_handles;
    QListWidget* m_list;
    int m_focusedEntry = -1;
    ChosenEntryFetch* m_choice;
};
