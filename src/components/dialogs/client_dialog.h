#pragma once

#include "models/client.h"

#include <QDialog>

#include <functional>
#include <vector>

class ControllerRegistry;
class FocusHandle;
class QListWidget;

// "Clients": the picker opened when a client search finds several clients. One entry per
// client ("code - name - city - zip code"), each with a focus handle of its own; the first one
// has the focus when the picker opens and the entry holding the focus is drawn on light grey.
// Up and Down move between entries (no wrap-around), Enter or a click chooses, Escape closes
// with the result false, F1 to F12 are swallowed.
//
// The entries are the rows of one list view, so that long lists build at once and scroll
// without rebuilding; each entry's focus handle follows the list's current row while the list
// has the keyboard focus, and a focus request on a handle makes its row current.
//
// Choosing fetches the client's full record: once it is there the picker hands it over and
// closes; when the server knows it no more it says so and stays open; on a failure it shows
// the error and closes with the result false, so the focus goes back to the client code field.
class ClientDialog : public QDialog {
    Q_OBJECT
public:
    using ChooseAction = std::function<void(const Client& client)>;

    ClientDialog(ControllerRegistry& registry, std::vector<Client> clients, ChooseAction onChosen,
                 QWidget* screen);

    // An absent zip code is left out.
    static QString entryText(const Client& client);

    QListWidget* list() const { return m_list; }
    FocusHandle* entryFocus(int index) const { return m_handles[std::size_t(index)]; }
    // The entry drawn as focused, -1 when none is.
    int highlightedEntry() const;

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _handleEnterKey();
    void _selectClient(int index);
    void _redraw();
    // Each handle's hasFocus() follows the current row and the list's keyboard focus.
    void _followFocus();

    ControllerRegistry& m_registry;
    std::vector<Client> m_clients;
    ChooseAction m_onChosen;
    std::vector<FocusHandle*> m_handles;
    QListWidget* m_list;
    int m_focusedEntry = -1;
    // Set while the chosen client's record is on its way: further choices wait for it.
    bool m_choosing = false;
};
