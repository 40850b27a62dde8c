/*
 * Connects the outcomes of ClientLookup to messages and to the client picker. The lookup is shared
 * through the registry, so a search started elsewhere is answered here. A picked client goes
 * straight back to the lookup, and this class handles only the cancelled case.
 */
#include "gui/screen_services/client_search.h"

#include "components/dialogs/client_dialog.h"
#include "controllers/focus_controller.h"
#include "core/controller_registry.h"
#include "models/client.h"
#include "services/client_lookup.h"
#include "ui_kit/modal_dialog.h"

#include <functional>

ClientSearch::ClientSearch(ControllerRegistry& registry, ScreenRule messageScreenRule,
                           ScreenRule pickerScreenRule, QObject* parent)
    : SearchWithPicker(registry, std::move(messageScreenRule), std::move(pickerScreenRule), parent) {
    ClientLookup& lookup = registry.get<ClientLookup>();
    tellNoMatchAndFailures(lookup, noMatchText);
    // A separate signal from the no-match one: it has its own message.
    connect(&lookup, &ClientLookup::notFound, this,
            [this] { SnackBarService::showNotFound(messageScreen()); });
    connect(&lookup, &ClientLookup::severalFound, this, &ClientSearch::_openPicker);
}

void ClientSearch::_openPicker(const std::vector<Client>& clients) {
    auto* picker = new ClientDialog(
        registry(), clients, std::bind_front(&ClientLookup::choosePicked, &registry().get<ClientLookup>()),
        pickerScreen());
    // The receiver is this object because the handler needs its registry; were it destroyed first,
    // the connection would go with it. An accepted picker needs nothing more here, as choosePicked
    // was given to it.
    connect(picker, &QDialog::finished, this, [this](int result) {
        if (result == QDialog::Rejected)
            registry().get<FocusController>().goToClientCode();
    });
    ModalDialog::open(*picker);
}
