#pragma once

#include "controllers/focus_controller.h"
#include "gui/services/search_with_picker.h"

#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <vector>

class ControllerRegistry;
class QWidget;
struct Client;

// The client search of the client panel, from the "Code client" or "Description client" field:
// a short pause, then the server's matches. No match tells the cashier and puts the focus back
// in the field used; one match is fetched in full and chosen at once; several open the client
// picker. Choosing a client starts a new invoice for it.
//
// A search started while an earlier one is still waiting or on its way replaces it: the
// earlier answer is dropped when it arrives, so it can never overwrite the newer one.
class ClientSearch final : public SearchWithPicker {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultDelay{300};
    static inline const QString noMatchText = QStringLiteral("Aucun client correspondant");

    // `pickerScreen` is the dialog controller's rule for search lists.
    ClientSearch(ControllerRegistry& registry, ScreenRule messageScreen, ScreenRule pickerScreen,
                 QObject* parent = nullptr);

    // Searches clients by `query`, typed in the `origin` field.
    void search(const QString& query, ClientField origin);

    // Makes `client` the client of a new invoice: the previous invoice is dropped, the client
    // is selected, the grid has one empty line and its first cell takes the focus.
    void chooseClient(const Client& client);

private:
    void _send(const QString& query, ClientField origin, const LatestSearch::StillCurrent& stillCurrent);
    void _onMatches(const std::vector<Client>& clients, ClientField origin,
                    const LatestSearch::StillCurrent& stillCurrent);
    void _fetchAndChoose(qint64 clientId, const LatestSearch::StillCurrent& stillCurrent);
    void _openPicker(std::vector<Client> clients);
};
