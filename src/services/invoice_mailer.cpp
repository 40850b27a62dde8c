/*
 * Downloads an invoice's PDF, builds a French message around it and passes the result to
 * SmtpMailer. The mail step starts from the download's callback, and a failure at either step ends
 * in onFailed.
 */
#include "services/invoice_mailer.h"

#include "api/api_service.h"

void InvoiceMailer::send(QObject* context, const Invoice& invoice, const QString& recipient, const QString& clientName,
                         SmtpMailer::Sent onSent, SmtpMailer::Failed onFailed) const {
    // The callback holds copies of the settings, invoice and texts and does not use this mailer,
    // which may therefore be gone when the PDF arrives.
    m_api.downloadPdf(
        context, invoice.id,
        [context, settings = m_settings, invoice, recipient, clientName, onSent, onFailed](const QByteArray& pdf) {
            if (!pdf.startsWith("%PDF-")) {
                onFailed(QStringLiteral("le PDF de la facture n'a pas pu être obtenu du serveur"));
                return;
            }
            SmtpMailer::send(context, settings, message(invoice, recipient, clientName, pdf), onSent, onFailed);
        },
        [onFailed](const AppError& error) {
            onFailed(error.message().value_or(QStringLiteral("le PDF de la facture n'a pas pu être obtenu du serveur")));
        });
}

MailMessage InvoiceMailer::message(const Invoice& invoice, const QString& recipient, const QString& clientName,
                                   QByteArray pdf) {
    MailMessage mail;
    mail.to = recipient;
    mail.subject = QStringLiteral("Facture ") + invoice.number;
    // One arg call fills all six places in a single pass, so a % sequence inside a client name
    // stays as text.
    mail.text = QStringLiteral("Bonjour,\r\n\r\nVeuillez trouver ci-joint la facture %1 du %2 (%3), d'un montant de "
                               "%4 € TTC, dont %5 € restent à régler avant le %6.\r\n\r\nCordialement.\r\n")
                    .arg(invoice.number, invoice.date, clientName, invoice.totalWithTax, invoice.remainingAmount,
                         invoice.dueDate);
    // The number comes from the server: only plain characters go into the file name.
    QString number = invoice.number;
    // Each character outside the plain set becomes one hyphen: "F/2025 é1" gives "F-2025--1".
    for (QChar& c : number) {
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != QLatin1Char('-') && c != QLatin1Char('_'))
            c = QLatin1Char('-');
    }
    mail.attachmentName = QStringLiteral("facture-") + number + QStringLiteral(".pdf");
    mail.attachmentType = QByteArrayLiteral("application/pdf");
    mail.attachment = std::move(pdf);
    return mail;
}
