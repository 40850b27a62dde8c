#pragma once

#include "components/dialogs/list_picker_dialog.h"
#include "models/client.h"

#include <functional>
#include <optional>
#include <vector>

class ControllerRegistry;

// "Clients": the picker opened when a client search finds several clients, one entry per
// client ("code - name - city - zip code").
//
// Choosing fetches the client's full record: once it is there the picker hands it over and
// closes; when the server knows it no more it says so and stays open; on a failure it shows
// the error and closes with the result false, so the focus goes back to the client code field.
class ClientDialog final : public ListPickerDialog {
    Q_OBJECT
public:
    using ChooseAction = std::function<void(const Client& client)>;
    // The client with this id, from the search that opened the picker.
    using FetchClient = std::function<void(
        QObject* context, qint64 id, std::function<void(std::optional<Client>)> onAnswer, Failed onFailed)>;

    ClientDialog(ControllerRegistry& registry, std::vector<Client> clients, FetchClient fetchClient,
                 ChooseAction onChosen, QWidget* screen);

    // An absent zip code is left out.
    static QString entryText(const Client& client);

protected:
    void chooseEntry(int index) override;

private:
    std::vector<Client> m_clients;
    FetchClient m_fetchClient;
    ChooseAction m_onChosen;
};
