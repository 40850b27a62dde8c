#pragma once

#include "models/client.h"

#include <QDialog>

#include <functional>
#include <vector>

class ControllerRegistry;
class FocusHandle;
class QLabel;
class QScrollArea;

// "Clients": the picker opened when a client search finds several clients. One entry per
// client ("code - name - city - zip code"), each with a focus handle of its own; the first one
// has the focus when the picker opens and the entry holding the focus is drawn on light grey.
// Up and Down move between entries (no wrap-around), Enter or a click chooses, Escape closes
// with the result false, F1 to F12 are swallowed.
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

    int entryCount() const { return int(m_entries.size()); }
    QLabel* entry(int index) const { return m_entries[std::size_t(index)]; }
    // The entry drawn as focused, -1 before the first one is.
    int highlightedEntry() const { return m_highlighted; }

    void done(int result) override;

private:
    void _handleEnterKey();
    void _selectClient(int index);
    void _redraw();

    ControllerRegistry& m_registry;
    std::vector<Client> m_clients;
    ChooseAction m_onChosen;
    std::vector<FocusHandle*> m_handles;
    std::vector<QLabel*> m_entries;
    QScrollArea* m_scrollArea;
    int m_highlighted = -1;
    // Set while the chosen client's record is on its way: further choices wait for it.
    bool m_choosing = false;
};
