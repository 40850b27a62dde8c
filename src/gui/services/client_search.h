#pragma once

#include "gui/services/search_with_picker.h"

#include <QObject>
#include <QString>
#include <vector>

class ControllerRegistry;
struct Client;

// The client search on screen (ClientLookup searches): tells the cashier when no client matches,
// when the single match is gone or when the search failed, opens the client picker when several
// match, and chooses the client found or picked. Escape in the picker sends the focus back to
// the client code field.
class ClientSearch final : public SearchWithPicker {
    Q_OBJECT
public:
    static inline const QString noMatchText = QStringLiteral("Aucun client correspondant");

    // `pickerScreen` is the dialog controller's rule for search lists.
    ClientSearch(ControllerRegistry& registry, ScreenRule messageScreen, ScreenRule pickerScreen,
                 QObject* parent = nullptr);

    // Makes `client` the client of a new invoice: the previous invoice is dropped, the client
    // is selected, the grid has one empty line and its first cell takes the focus.
    void chooseClient(const Client& client);

private:
    void _openPicker(const std::vector<Client>& clients);
};
