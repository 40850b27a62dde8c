/*
 * Shows the found clients as one-line entries and, on a choice, passes the picked client's id to
 * the search's callback through the base class's fetch.
 */
#include "components/dialogs/client_dialog.h"

ClientDialog::ClientDialog(ControllerRegistry& registry, std::vector<Client> clients, Choose choose,
                           QWidget* screen)
    : ListPickerDialog(registry, QStringLiteral("Clients"), entryTexts(clients, &ClientDialog::entryText),
                       screen),
      m_clients(std::move(clients)), m_choose(std::move(choose)) {}

QString ClientDialog::entryText(const Client& client) {
    // Joining the parts puts separators only between them: "C12 - Garage - Lyon - 69003" with a
    // zip code, "C12 - Garage - Lyon" when it is absent.
    QStringList parts{client.code, client.name, client.city};
    if (client.zipCode)
        parts << *client.zipCode;
    return parts.join(QStringLiteral(" - "));
}

void ClientDialog::chooseEntry(int index) {
    const qint64 id = m_clients[std::size_t(index)].id;
    fetchChosenEntry(
        [this, id](QObject* context, Answered answered, Failed failed) {
            m_choose(context, id, std::move(answered), std::move(failed));
        },
        {.tellNotFound = true, .resultAfterFailure = QDialog::Rejected});
}
