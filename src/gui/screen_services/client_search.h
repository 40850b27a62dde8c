#pragma once

#include "gui/screen_services/search_with_picker.h"

#include <QObject>
#include <QString>
#include <vector>

class ControllerRegistry;
struct Client;

// The client search on screen (ClientLookup searches and chooses): tells the cashier when no
// client matches, when the single match is gone or when the search failed, and opens the client
// picker when several match. Escape in the picker sends the focus back to the client code field.
class ClientSearch final : public SearchWithPicker {
    Q_OBJECT
public:
    static inline const QString noMatchText = QStringLiteral("Aucun client correspondant");

    // `pickerScreen` is the dialog controller's rule for search lists.
    ClientSearch(ControllerRegistry& registry, ScreenRule messageScreen, ScreenRule pickerScreen,
                 QObject* parent = nullptr);

private:
    void _openPicker(const std::vector<Client>& clients);
};
