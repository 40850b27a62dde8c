#pragma once

#include <QDialog>
#include <QStringList>

#include <vector>

class FocusHandle;
class QLabel;
class QScrollArea;

// A picker: a scrolling list of entries, half the window wide and high, each entry with a focus
// handle of its own. The first entry has the focus when the picker opens and the entry holding
// the focus is drawn on light grey. Up and Down move between entries (no wrap-around), Enter or
// a click chooses, Escape closes with the result false (rejected), F1 to F12 are swallowed.
// What choosing does is the subclass's business.
class ListPickerDialog : public QDialog {
    Q_OBJECT
public:
    ListPickerDialog(const QString& title, const QStringList& entryTexts, QWidget* screen);

    int entryCount() const { return int(m_entries.size()); }
    QLabel* entry(int index) const { return m_entries[std::size_t(index)]; }
    // The entry drawn as focused, -1 before the first one is.
    int highlightedEntry() const { return m_highlighted; }

protected:
    // Enter on, or a click on, the entry at `index`.
    virtual void chooseEntry(int index) = 0;

private:
    void _handleEnterKey();
    void _redraw();

    std::vector<FocusHandle*> m_handles;
    std::vector<QLabel*> m_entries;
    QScrollArea* m_scrollArea;
    int m_highlighted = -1;
};
