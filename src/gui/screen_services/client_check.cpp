/*
 * Gives the address of the chosen client, not a copy: use it at once, before the choice can
 * change.
 */
#include "gui/screen_services/client_check.h"

#include "controllers/client_controller.h"
#include "gui/screen_services/snack_bar_service.h"

const Client* ClientCheck::chosenClientOrShowError(const ClientController& clients, QWidget* context) {
    if (clients.client())
        return &*clients.client();
    SnackBarService::showError(context, noClientText);
    return nullptr;
}
