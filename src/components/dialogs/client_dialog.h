#pragma once

#include "components/dialogs/choice_in_flight.h"
#include "components/dialogs/list_picker_dialog.h"
#include "models/client.h"

#include <functional>
#include <vector>

class ControllerRegistry;

// "Clients": the picker opened when a client search finds several clients, one entry per
// client ("code - name - city - zip code").
//
// Choosing fetches the client's full record: once it is there the picker hands it over and
// closes; when the server knows it no more it says so and stays open; on a failure it shows
// the error and closes with the result false, so the focus goes back to the client code field.
class ClientDialog : public ListPickerDialog {
    Q_OBJECT
public:
    using ChooseAction = std::function<void(const Client& client)>;

    ClientDialog(ControllerRegistry& registry, std::vector<Client> clients, ChooseAction onChosen,
                 QWidget* screen);

    // An absent zip code is left out.
    static QString entryText(const Client& client);

    void done(int result) override;

protected:
    void chooseEntry(int index) override { _selectClient(m_clients[std::size_t(index)]); }

private:
    void _selectClient(const Client& client);

    std::vector<Client> m_clients;
    ChooseAction m_onChosen;
    ChoiceInFlight m_choice;
};
