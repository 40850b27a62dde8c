#pragma once

#include "core/observable.h"
#include "models/invoice.h"
#include "services/invoice_mailer.h"

#include <QString>

#include <optional>

class ControllerRegistry;

// Sending one invoice by e-mail from its dialog: the PDF as the back-office gives it, through
// the mail server of the .env file (InvoiceMailer). The dialog draws whether a message is on its
// way (sending(), with its own progress indicator) and shows the outcome. One message at a time.
//
// The chosen client is read when the mailing starts: its e-mail is the address offered, its
// name goes into the message and into "Mail envoyé à ".
class InvoiceMailing final : public Observable {
    Q_OBJECT
public:
    InvoiceMailing(ControllerRegistry& registry, Invoice invoice, QObject* parent = nullptr);

    const Invoice& invoice() const { return m_invoice; }
    const QString& clientName() const { return m_clientName; }
    const QString& clientEmail() const { return m_clientEmail; }

    // False without a mail server configured (SmtpSettings::missingText says what to set).
    bool available() const { return m_mailer.has_value(); }
    bool sending() const { return m_sending; }

    // Sends the invoice to `recipient`, whose form was checked (MailAddress::isValid); then sent()
    // or failed(). Nothing while a message is on its way or without a mail server.
    void send(const QString& recipient);

Q_SIGNALS:
    // The mail server took the message.
    void sent();
    // The reason, in French, ready to follow "Envoi impossible : ".
    void failed(const QString& reason);

private:
    void _setSending(bool sending);

    Invoice m_invoice;
    QString m_clientName;
    QString m_clientEmail;
    std::optional<InvoiceMailer> m_mailer;
    bool m_sending = false;
};
