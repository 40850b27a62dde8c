#include "components/dialogs/client_dialog.h"

#include "api/api_service.h"
#include "services/snackbar_service.h"

namespace {

QStringList entryTexts(const std::vector<Client>& clients) {
    QStringList texts;
    texts.reserve(qsizetype(clients.size()));
    for (const Client& client : clients)
        texts << ClientDialog::entryText(client);
    return texts;
}

} // namespace

ClientDialog::ClientDialog(ControllerRegistry& registry, std::vector<Client> clients, ChooseAction onChosen,
                           QWidget* screen)
    : ListPickerDialog(QStringLiteral("Clients"), entryTexts(clients), screen), m_clients(std::move(clients)),
      m_onChosen(std::move(onChosen)), m_choice(registry) {}

QString ClientDialog::entryText(const Client& client) {
    QStringList parts{client.code, client.name, client.city};
    if (client.zipCode)
        parts << *client.zipCode;
    return parts.join(QStringLiteral(" - "));
}

void ClientDialog::_selectClient(const Client& client) {
    if (!m_choice.start())
        return;
    const auto failed = [this](const AppError& error) {
        m_choice.finish();
        SnackBarService::showError(this, error);
        reject();
    };
    try {
        ApiService().getClient(
            this, client.id,
            [this](std::optional<Client> fetched) {
                if (!fetched) {
                    m_choice.finish();
                    SnackBarService::showNotFound(this);
                    return;
                }
                m_onChosen(*fetched);
                m_choice.finish();
                accept();
            },
            failed);
    } catch (const AppError& error) {
        failed(error);
    }
}

void ClientDialog::done(int result) {
    m_choice.finish();
    ListPickerDialog::done(result);
}
