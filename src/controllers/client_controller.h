#pragma once

#include "core/observable.h"
#include "core/text_buffer.h"
#include "models/client.h"
#include "models/invoice.h"

#include <optional>

// The client of the invoice being entered: the two search texts of the client panel, the chosen
// client, the saved pending invoice being edited, the unpaid invoice whose payment was started
// from the side column, and the due date of the invoice.
//
// The buffers live as long as the controller: reset() empties them instead of replacing them,
// so the inputs bound to them stay bound. The check that refuses an operation without a client
// and tells the cashier so is ClientCheck::chosenClientOrShowError (gui/screen_services/client_check.h),
// because it shows a message on screen.
class ClientController final : public Observable {
    Q_OBJECT
public:
    ClientController();

    TextBuffer clientCodeBuffer; // "Code client"
    TextBuffer clientNameBuffer; // "Description client"
    TextBuffer dueDateBuffer;    // "dd/MM/yyyy"; the last day of the month on a new invoice

    const std::optional<Client>& client() const { return m_client; }
    // Makes `client` the chosen one and fills the two search texts with its code and name.
    // Notifies.
    void selectClient(Client client);

    // 0 while the invoice has never been saved as a pending invoice. Does not notify.
    qint64 invoicePendingId() const { return m_invoicePendingId; }
    void setInvoicePendingId(qint64 id) { m_invoicePendingId = id; }

    // Set by the "Régler" button of the single unpaid invoice card. Does not notify.
    const std::optional<Invoice>& invoiceToPay() const { return m_invoiceToPay; }
    void setInvoiceToPay(std::optional<Invoice> invoice) { m_invoiceToPay = std::move(invoice); }

    // A new invoice: no client, both search texts empty, no pending invoice, no invoice to pay,
    // the due date back to the last day of the month. Notifies.
    void reset();

private:
    std::optional<Client> m_client;
    qint64 m_invoicePendingId = 0;
    std::optional<Invoice> m_invoiceToPay;
};
