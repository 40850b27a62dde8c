#pragma once

#include "models/invoice.h"
#include "services/smtp_mailer.h"

class ApiService;

// Sends an invoice by e-mail: its PDF, as the back-office gives it, attached to a short French
// message, through the configured mail server.
class InvoiceMailer final {
public:
    InvoiceMailer(const ApiService& api, SmtpSettings settings) : m_api(api), m_settings(std::move(settings)) {}

    // Fetches the PDF, then sends it to `recipient` (already checked). A failed download, or an
    // answer that is not a PDF (an error page), fails without sending anything.
    void send(QObject* context, const Invoice& invoice, const QString& recipient, const QString& clientName,
              SmtpMailer::Sent onSent, SmtpMailer::Failed onFailed) const;

    static MailMessage message(const Invoice& invoice, const QString& recipient, const QString& clientName,
                               QByteArray pdf);

private:
    const ApiService& m_api;
    SmtpSettings m_settings;
};
