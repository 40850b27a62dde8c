#include "components/dialogs/client_dialog.h"

#include "api/api_service.h"
#include "controllers/app_controller.h"
#include "core/controller_registry.h"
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
    : ListPickerDialog(QStringLiteral("Clients"), entryTexts(clients), screen), m_registry(registry),
      m_clients(std::move(clients)), m_onChosen(std::move(onChosen)) {}

QString ClientDialog::entryText(const Client& client) {
    QStringList parts{client.code, client.name, client.city};
    if (client.zipCode)
        parts << *client.zipCode;
    return parts.join(QStringLiteral(" - "));
}

void ClientDialog::_selectClient(const Client& client) {
    if (m_choosing)
        return;
    m_choosing = true;
    _setLoading(true);
    const auto failed = [this](const AppError& error) {
        m_choosing = false;
        _setLoading(false);
        SnackBarService::showError(this, error);
        reject();
    };
    try {
        ApiService().getClient(
            this, client.id,
            [this](std::optional<Client> fetched) {
                m_choosing = false;
                if (!fetched) {
                    _setLoading(false);
                    SnackBarService::showNotFound(this);
                    return;
                }
                m_onChosen(*fetched);
                _setLoading(false);
                accept();
            },
            failed);
    } catch (const AppError& error) {
        failed(error);
    }
}

void ClientDialog::done(int result) {
    // Closed (Escape) while the chosen client was on its way: that answer will not come back
    // here, so the progress bar must not stay on.
    if (m_choosing) {
        m_choosing = false;
        _setLoading(false);
    }
    ListPickerDialog::done(result);
}

void ClientDialog::_setLoading(bool loading) { m_registry.get<AppController>().setLoading(loading); }
