#pragma once

#include "services/smtp_settings.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

// A mail with one attachment.
struct MailMessage {
    QString to;
    QString subject;
    QString text;
    QString attachmentName;
    QByteArray attachmentType;
    QByteArray attachment;
};

// Sends mail through an SMTP server with libcurl, on a thread of its own so that the window never
// waits, nor a mail behind a large answer being read. STARTTLS is required for any server but
// this machine (see SmtpSettings), and the server's certificate is checked.
namespace SmtpMailer {

using Sent = std::function<void()>;
// The reason, in French, ready to be shown after "Envoi impossible : ".
using Failed = std::function<void(const QString& reason)>;

// Answers on the user-interface thread, through exactly one of the callbacks, once the server
// accepted the message or refused it; nothing runs when `context` was destroyed meanwhile.
// The recipient and the sender must have been checked with MailAddress::isValid.
void send(QObject* context, const SmtpSettings& settings, MailMessage message, Sent onSent, Failed onFailed);

// The same, on the calling thread: empty once the server accepted the message, else the reason.
QString sendNow(const SmtpSettings& settings, const MailMessage& message);

} // namespace SmtpMailer
