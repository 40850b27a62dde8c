/*
 * Sets and clears the client being invoiced, calling notifyListeners() last so that its listeners
 * read the client and the texts together.
 */
#include "controllers/client_controller.h"

#include "core/date_service.h"

ClientController::ClientController() : dueDateBuffer(DateService::formattedLastDayOfMonth()) {}

void ClientController::selectClient(Client client) {
    m_client = std::move(client);
    // Read from m_client, since `client` has just been moved from.
    clientNameBuffer.setText(m_client->name);
    clientCodeBuffer.setText(m_client->code);
    notifyListeners();
}

void ClientController::reset() {
    m_client.reset();
    clientCodeBuffer.clear();
    clientNameBuffer.clear();
    m_invoicePendingId = 0;
    m_invoiceToPay.reset();
    dueDateBuffer.setText(DateService::formattedLastDayOfMonth());
    notifyListeners();
}
