#include "services/smtp_mailer.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPointer>
#include <QThreadPool>
#include <QUuid>

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace {

constexpr long connectTimeoutSeconds = 15;
constexpr long totalTimeoutSeconds = 60;

// A header value without line breaks (nothing can start a header of its own), encoded as
// RFC 2047 when it is not plain ASCII.
QByteArray headerValue(const QString& text) {
    QString flat = text;
    flat.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    bool ascii = true;
    for (const QChar c : flat)
        ascii = ascii && c.unicode() >= 0x20 && c.unicode() < 0x7F;
    if (ascii)
        return flat.toLatin1();
    return "=?UTF-8?B?" + flat.toUtf8().toBase64() + "?=";
}

QString reasonFor(CURLcode code, const char* details, long smtpCode) {
    const QString detail = QString::fromUtf8(details);
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("serveur de messagerie introuvable");
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("serveur de messagerie injoignable");
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("le serveur de messagerie ne répond pas");
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("identifiant ou mot de passe SMTP refusé");
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral("le serveur de messagerie ne propose pas de connexion chiffrée (STARTTLS)");
    case CURLE_PEER_FAILED_VERIFICATION:
        return QStringLiteral("certificat du serveur de messagerie non reconnu");
    case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral("connexion chiffrée au serveur de messagerie impossible");
    default:
        break;
    }
    if (detail.startsWith(QLatin1String("RCPT failed")))
        return QStringLiteral("destinataire refusé par le serveur de messagerie (code %1)").arg(smtpCode);
    if (detail.startsWith(QLatin1String("MAIL failed")))
        return QStringLiteral("expéditeur refusé par le serveur de messagerie (code %1)").arg(smtpCode);
    if (smtpCode >= 400)
        return QStringLiteral("message refusé par le serveur de messagerie (code %1)").arg(smtpCode);
    return QStringLiteral("erreur de messagerie (%1)").arg(detail.isEmpty() ? QString::fromUtf8(curl_easy_strerror(code)) : detail);
}

void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlCleanup {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
    void operator()(curl_mime* mime) const { curl_mime_free(mime); }
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

} // namespace

namespace SmtpMailer {

QString sendNow(const SmtpSettings& settings, const MailMessage& message) {
    initialiseCurlOnce();
    std::unique_ptr<CURL, CurlCleanup> curl(curl_easy_init());
    if (!curl)
        return QStringLiteral("messagerie indisponible");
    char error[CURL_ERROR_SIZE] = {};
    CURL* handle = curl.get();
    const QByteArray url = settings.url.toEncoded();
    curl_easy_setopt(handle, CURLOPT_URL, url.constData());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, connectTimeoutSeconds);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, totalTimeoutSeconds);
    curl_easy_setopt(handle, CURLOPT_USE_SSL, settings.requiresTls() ? long(CURLUSESSL_ALL) : long(CURLUSESSL_TRY));
    const QByteArray user = settings.user.toUtf8();
    const QByteArray password = settings.password.toUtf8();
    if (!user.isEmpty()) {
        curl_easy_setopt(handle, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(handle, CURLOPT_PASSWORD, password.constData());
    }
    const QByteArray from = "<" + settings.from.toUtf8() + ">";
    curl_easy_setopt(handle, CURLOPT_MAIL_FROM, from.constData());
    const QByteArray to = "<" + message.to.toUtf8() + ">";
    std::unique_ptr<curl_slist, CurlCleanup> recipients(curl_slist_append(nullptr, to.constData()));
    curl_easy_setopt(handle, CURLOPT_MAIL_RCPT, recipients.get());

    const QList<QByteArray> headerLines{
        "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1(),
        "From: " + headerValue(settings.from),
        "To: " + headerValue(message.to),
        "Subject: " + headerValue(message.subject),
        // Named after the sender's domain, as mail programs do.
        "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + "@" +
            settings.from.section(QLatin1Char('@'), -1).toLatin1() + ">",
    };
    std::unique_ptr<curl_slist, CurlCleanup> headers;
    for (const QByteArray& line : headerLines)
        headers.reset(curl_slist_append(headers.release(), line.constData()));
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());

    std::unique_ptr<curl_mime, CurlCleanup> mime(curl_mime_init(handle));
    const QByteArray text = message.text.toUtf8();
    curl_mimepart* body = curl_mime_addpart(mime.get());
    curl_mime_data(body, text.constData(), size_t(text.size()));
    curl_mime_type(body, "text/plain; charset=UTF-8");
    curl_mime_encoder(body, "quoted-printable");
    curl_mimepart* attachment = curl_mime_addpart(mime.get());
    curl_mime_data(attachment, message.attachment.constData(), size_t(message.attachment.size()));
    curl_mime_type(attachment, message.attachmentType.constData());
    const QByteArray fileName = headerValue(message.attachmentName);
    curl_mime_filename(attachment, fileName.constData());
    curl_mime_encoder(attachment, "base64");
    curl_easy_setopt(handle, CURLOPT_MIMEPOST, mime.get());

    const CURLcode code = curl_easy_perform(handle);
    if (code == CURLE_OK)
        return {};
    long smtpCode = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &smtpCode);
    return reasonFor(code, error, smtpCode);
}

void send(QObject* context, const SmtpSettings& settings, MailMessage message, Sent onSent, Failed onFailed) {
    initialiseCurlOnce();
    QPointer<QObject> guard(context);
    QThreadPool::globalInstance()->start([guard, settings, message = std::move(message), onSent = std::move(onSent),
                                          onFailed = std::move(onFailed)]() mutable {
        const QString reason = sendNow(settings, message);
        // The answer goes back to the user-interface thread, where the context is checked.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, reason, onSent = std::move(onSent), onFailed = std::move(onFailed)] {
                if (!guard)
                    return;
                if (reason.isEmpty())
                    onSent();
                else
                    onFailed(reason);
            },
            Qt::QueuedConnection);
    });
}

} // namespace SmtpMailer
