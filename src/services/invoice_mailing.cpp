/*
 * Holds the state of mailing one invoice and relays the outcome as signals. The constructor copies
 * the client's name and address and creates m_mailer only when mail settings exist; send then uses
 * m_sending to turn away a second message while one is under way.
 */
#include "services/invoice_mailing.h"

#include "api/api_service.h"
#include "controllers/client_controller.h"
#include "core/controller_registry.h"

InvoiceMailing::InvoiceMailing(ControllerRegistry& registry, Invoice invoice, QObject* parent)
    : Observable(parent), m_invoice(std::move(invoice)) {
    if (const std::optional<Client>& client = registry.get<ClientController>().client()) {
        m_clientName = client->name;
        m_clientEmail = client->email.value_or(QString());
    }
    if (const std::optional<SmtpSettings> settings = SmtpSettings::fromEnv(registry.env()))
        m_mailer.emplace(registry.get<ApiService>(), *settings);
}

void InvoiceMailing::send(const QString& recipient) {
    if (m_sending || !m_mailer)
        return;
    _setSending(true);
    // Tied to this object: the dialog that owns it shows the outcome.
    m_mailer->send(
        this, m_invoice, recipient, m_clientName,
        [this] {
            // Cleared before the signal, so a listener can call send again at once.
            _setSending(false);
            Q_EMIT sent();
        },
        [this](const QString& reason) {
            _setSending(false);
            Q_EMIT failed(reason);
        });
}

void InvoiceMailing::_setSending(bool sending) {
    m_sending = sending;
    notifyListeners();
}
