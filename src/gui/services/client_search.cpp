#include "gui/services/client_search.h"

#include "api/api_service.h"
#include "components/dialogs/client_dialog.h"
#include "controllers/app_controller.h"
#include "controllers/client_controller.h"
#include "controllers/focus_controller.h"
#include "controllers/table_controller.h"
#include "core/controller_registry.h"
#include "gui/services/snackbar_service.h"
#include "gui/services/table_service.h"
#include "models/client.h"
#include "ui_kit/modal_dialog.h"

#include <QPointer>

ClientSearch::ClientSearch(ControllerRegistry& registry, ScreenRule messageScreen, ScreenRule pickerScreen,
                           QObject* parent)
    : SearchWithPicker(registry, std::move(messageScreen), std::move(pickerScreen), defaultDelay, parent) {}

void ClientSearch::search(const QString& query, ClientField origin) {
    setLoading(true);
    latest().start([this, query, origin](const LatestSearch::StillCurrent& stillCurrent) {
        _send(query, origin, stillCurrent);
    });
}

void ClientSearch::_send(const QString& query, ClientField origin,
                         const LatestSearch::StillCurrent& stillCurrent) {
    registry().get<ApiService>().getClients(
        this, query,
        [this, origin, stillCurrent](std::vector<Client> clients) {
            if (stillCurrent())
                _onMatches(clients, origin, stillCurrent);
        },
        [this, stillCurrent](const AppError& error) {
            if (!stillCurrent())
                return;
            setLoading(false);
            SnackBarService::showError(messageScreen(), error);
        });
}

void ClientSearch::_onMatches(const std::vector<Client>& clients, ClientField origin,
                              const LatestSearch::StillCurrent& stillCurrent) {
    setLoading(false);
    if (clients.empty()) {
        SnackBarService::showNotice(messageScreen(), noMatchText);
        registry().get<FocusController>().resetClientInputFocus(origin);
    } else if (clients.size() == 1) {
        _fetchAndChoose(clients.front().id, stillCurrent);
    } else {
        _openPicker(clients);
    }
}

void ClientSearch::_fetchAndChoose(qint64 clientId, const LatestSearch::StillCurrent& stillCurrent) {
    const auto failed = [this, stillCurrent](const AppError& error) {
        if (stillCurrent())
            SnackBarService::showError(messageScreen(), error);
    };
    registry().get<ApiService>().getClient(
        this, clientId,
        [this, stillCurrent](std::optional<Client> client) {
            if (!stillCurrent())
                return;
            if (client)
                chooseClient(*client);
            else
                SnackBarService::showNotFound(messageScreen());
        },
        failed);
}

void ClientSearch::_openPicker(std::vector<Client> clients) {
    // The picker lives in the screen tree, which may outlast this search.
    const QPointer<ClientSearch> self(this);
    ApiService* api = &registry().get<ApiService>();
    auto* picker = new ClientDialog(
        registry(), std::move(clients),
        [api](QObject* context, qint64 id, std::function<void(std::optional<Client>)> onAnswer,
              ClientDialog::Failed onFailed) {
            api->getClient(context, id, std::move(onAnswer), std::move(onFailed));
        },
        [self](const Client& client) {
            if (self)
                self->chooseClient(client);
        },
        pickerScreen());
    connect(picker, &QDialog::finished, this, [this](int result) {
        if (result == QDialog::Rejected)
            registry().get<FocusController>().goToClientCode();
    });
    ModalDialog::open(*picker);
}

void ClientSearch::chooseClient(const Client& client) {
    registry().get<AppController>().resetInvoice();
    registry().get<ClientController>().selectClient(client);
    auto& focus = registry().get<FocusController>();
    focus.setClientChosen(true);
    if (registry().get<TableController>().lines().empty())
        TableService(registry()).addNewLine({.invoicePendingLine = std::nullopt, .notify = false});
    if (FocusHandle* firstCell = focus.firstLine())
        firstCell->requestFocus();
}
