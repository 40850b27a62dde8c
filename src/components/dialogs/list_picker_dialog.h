#pragma once

#include <QDialog>
#include <QStringList>

#include <vector>

class FocusHandle;
class QListWidget;

// A picker: a scrolling list of entries, half the window wide and high, each entry with a focus
// handle of its own. The first entry has the focus when the picker opens and the entry holding
// the focus is drawn on light grey. Up and Down move between entries (no wrap-around), Enter or
// a click chooses, Escape closes with the result false (rejected), F1 to F12 are swallowed.
// What choosing does is the subclass's business.
//
// The entries are the rows of one list view, so that long lists build at once and scroll
// without rebuilding; each entry's focus handle follows the list's current row while the list
// has the keyboard focus, and a focus request on a handle makes its row current.
class ListPickerDialog : public QDialog {
    Q_OBJECT
public:
    ListPickerDialog(const QString& title, const QStringList& entryTexts, QWidget* screen);

    QListWidget* list() const { return m_list; }
    FocusHandle* entryFocus(int index) const { return m_handles[std::size_t(index)]; }
    // The entry drawn as focused, -1 when none is.
    int highlightedEntry() const;

protected:
    // Enter on, or a click on, the entry at `index`.
    virtual void chooseEntry(int index) = 0;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _handleEnterKey();
    void _redraw();
    // Each handle's hasFocus() follows the current row and the list's keyboard focus.
    void _followFocus();

    std::vector<FocusHandle*> m_handles;
    QListWidget* m_list;
    int m_focusedEntry = -1;
};
