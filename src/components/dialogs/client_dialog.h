#pragma once

#include "components/dialogs/list_picker_dialog.h"
#include "models/client.h"

#include <functional>
#include <vector>

class ControllerRegistry;

// "Clients": the picker opened when a client search finds several clients, one entry per
// client ("code - name - city - zip code").
//
// Choosing fetches the client's full record and makes it the invoice's client (ClientLookup):
// once chosen the picker closes; when the server knows it no more it says so and stays open;
// on a failure it shows the error and closes with the result false, so the focus goes back to
// the client code field.
class ClientDialog final : public ListPickerDialog {
    Q_OBJECT
public:
    // Fetches the client with this id and chooses it; from the search that opened the picker.
    using Choose = std::function<void(QObject* context, qint64 clientId, Answered answered, Failed failed)>;

    ClientDialog(ControllerRegistry& registry, std::vector<Client> clients, Choose choose, QWidget* screen);

    // An absent zip code is left out.
    static QString entryText(const Client& client);

protected:
    void chooseEntry(int index) override;

private:
    std::vector<Client> m_clients;
    Choose m_choose;
};
