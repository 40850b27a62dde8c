/*
 * Connects the shared ClientLookup to the screen: its signals become messages, a picker, or the
 * choice of a client. A client found directly and one picked from the list both go through
 * chooseClient, which starts the new invoice.
 */
#include "gui/services/client_search.h"

#include "components/dialogs/client_dialog.h"
#include "controllers/app_controller.h"
#include "controllers/client_controller.h"
#include "controllers/focus_controller.h"
#include "controllers/table_controller.h"
#include "core/controller_registry.h"
#include "gui/services/table_service.h"
#include "models/client.h"
#include "services/client_lookup.h"
#include "ui_kit/modal_dialog.h"

#include <QPointer>
#include <functional>

ClientSearch::ClientSearch(ControllerRegistry& registry, ScreenRule messageScreenRule,
                           ScreenRule pickerScreenRule, QObject* parent)
    : SearchWithPicker(registry, std::move(messageScreenRule), std::move(pickerScreenRule), parent) {
    // The lookup belongs to the registry, not to this search. With this object as the receiver,
    // the connections end when it is destroyed.
    ClientLookup& lookup = registry.get<ClientLookup>();
    tellNoMatchAndFailures(lookup, noMatchText);
    connect(&lookup, &ClientLookup::notFound, this,
            [this] { SnackBarService::showNotFound(messageScreen()); });
    connect(&lookup, &ClientLookup::found, this, &ClientSearch::chooseClient);
    connect(&lookup, &ClientLookup::severalFound, this, &ClientSearch::_openPicker);
}

void ClientSearch::_openPicker(const std::vector<Client>& clients) {
    // The picker lives in the screen tree, which may outlast this search.
    const QPointer<ClientSearch> self(this);
    auto* picker = new ClientDialog(
        registry(), clients, std::bind_front(&ClientLookup::fetchPicked, &registry().get<ClientLookup>()),
        [self](const Client& client) {
            if (self)
                self->chooseClient(client);
        },
        pickerScreen());
    // This connection has the search as its context, so after the search is gone closing the
    // picker no longer moves the focus.
    connect(picker, &QDialog::finished, this, [this](int result) {
        if (result == QDialog::Rejected)
            registry().get<FocusController>().goToClientCode();
    });
    ModalDialog::open(*picker);
}

void ClientSearch::chooseClient(const Client& client) {
    // The order matters: the old invoice is dropped first, so that the client is selected for the
    // new one.
    registry().get<AppController>().resetInvoice();
    registry().get<ClientController>().selectClient(client);
    auto& focus = registry().get<FocusController>();
    focus.setClientChosen(true);
    // A line is added only to an empty grid, and before firstLine is asked for a cell to focus.
    // When that returns null, the focus stays where it is.
    if (registry().get<TableController>().lines().empty())
        TableService(registry()).addNewLine({.invoicePendingLine = std::nullopt, .notify = false});
    if (FocusHandle* firstCell = focus.firstLine())
        firstCell->requestFocus();
}
