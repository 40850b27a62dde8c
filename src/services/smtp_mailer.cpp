/*
 * Builds a two-part mail and hands it to libcurl, whose functions are reached through the table
 * that CurlLibrary loads. send() queues the work on a pool of one thread, where sendNow() sets up
 * a handle, runs the transfer and turns a failure into a French reason. An empty reason means
 * success, and this is what chooses the callback once the result is posted back to the
 * application's thread. Handles, lists and parts belong to sendNow() and are freed when it
 * returns, so no connection is kept from one mail to the next.
 */
#include "services/smtp_mailer.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPointer>
#include <QThreadPool>
#include <QUuid>

#include "services/curl_library.h"

#include <memory>

namespace {

constexpr long connectTimeoutSeconds = 15;
// Includes the connection: when connecting took 10 seconds, 50 remain for the dialogue and the
// message.
constexpr long totalTimeoutSeconds = 60;

// A header value without line breaks (nothing can start a header of its own), encoded as
// RFC 2047 when it is not plain ASCII.
QByteArray headerValue(const QString& text) {
    QString flat = text;
    // Each sign becomes a blank of its own: "A\r\nB" gives "A", two blanks and "B", all on one
    // header line.
    flat.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    bool ascii = true;
    // Control characters such as a tab count as not plain too, so a text holding one is encoded as
    // a whole.
    for (const QChar c : flat)
        ascii = ascii && c.unicode() >= 0x20 && c.unicode() < 0x7F;
    if (ascii)
        return flat.toLatin1();
    return "=?UTF-8?B?" + flat.toUtf8().toBase64() + "?=";
}

// Looks at the curl code first, then at the start of libcurl's error text, then at the SMTP reply
// code, from the most precise cause to the least. What none of them explains is shown in libcurl's
// own words.
QString reasonFor(const CurlLibrary& curl, CURLcode code, const char* details, long smtpCode) {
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
    // The text tells which step was refused, which the reply code alone cannot: a 550 may answer
    // the sender as well as the recipient.
    if (detail.startsWith(QLatin1String("RCPT failed")))
        return QStringLiteral("destinataire refusé par le serveur de messagerie (code %1)").arg(smtpCode);
    if (detail.startsWith(QLatin1String("MAIL failed")))
        return QStringLiteral("expéditeur refusé par le serveur de messagerie (code %1)").arg(smtpCode);
    // SMTP replies from 400 up are refusals, 4xx for the moment and 5xx for good.
    if (smtpCode >= 400)
        return QStringLiteral("message refusé par le serveur de messagerie (code %1)").arg(smtpCode);
    return QStringLiteral("erreur de messagerie (%1)")
        .arg(detail.isEmpty() ? QString::fromUtf8(curl.easy_strerror(code)) : detail);
}

// Mail goes out on a thread of its own, one message after the other: a slow mail server (a
// minute at most) never holds up the shared workers that read the back-office's large answers,
// and they never hold up a mail.
class MailThread final : public QThreadPool {
public:
    explicit MailThread(QObject* parent) : QThreadPool(parent) { setMaxThreadCount(1); }
};

// The thread ends with the application, whose child its pool is. Ended later, at the process's
// exit, it could outlive the TLS library's own clean-up, and the per-thread state libcurl made it
// keep was then never freed (seen by the leak checker now and then).
QThreadPool& mailThread() {
    // Becomes null when the application deletes the pool, so a call made under a later application
    // object creates a new one instead of using a dead pointer.
    static QPointer<MailThread> thread;
    if (!thread)
        thread = new MailThread(QCoreApplication::instance());
    return *thread;
}

// One deleter for the three kinds of libcurl object: the pointer's type picks the function. It
// carries the library table because the functions are not linked directly.
struct CurlCleanup {
    const CurlLibrary* curl;
    void operator()(CURL* handle) const { curl->easy_cleanup(handle); }
    void operator()(curl_mime* mime) const { curl->mime_free(mime); }
    void operator()(curl_slist* list) const { curl->slist_free_all(list); }
};

} // namespace

namespace SmtpMailer {

// Blocks the calling thread until the transfer ends. The order of the locals matters: the parts
// and lists are declared after the handle, so they are freed before it, and all of them outlive
// the transfer that reads them.
QString sendNow(const SmtpSettings& settings, const MailMessage& message) {
    QString problem;
    const CurlLibrary* library = CurlLibrary::load(&problem);
    if (!library)
        return QStringLiteral("messagerie indisponible (%1)").arg(problem);
    const CurlLibrary& lib = *library;
    const CurlCleanup cleanup{library};
    std::unique_ptr<CURL, CurlCleanup> curl(lib.easy_init(), cleanup);
    if (!curl)
        return QStringLiteral("messagerie indisponible");
    // Starts empty, so that when libcurl writes no details reasonFor() falls back on the general
    // text of the code.
    char error[CURL_ERROR_SIZE] = {};
    CURL* handle = curl.get();
    const QByteArray url = settings.url.toEncoded();
    lib.easy_setopt(handle, CURLOPT_URL, url.constData());
    // Limits the handle to the two mail schemes, whatever the URL says.
    lib.easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    lib.easy_setopt(handle, CURLOPT_ERRORBUFFER, error);
    // Signals concern the whole process, and this runs on a thread beside the user interface:
    // libcurl must not use them for its timeouts.
    lib.easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    lib.easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, connectTimeoutSeconds);
    lib.easy_setopt(handle, CURLOPT_TIMEOUT, totalTimeoutSeconds);
    // With ALL, a server that offers no STARTTLS ends the transfer with CURLE_USE_SSL_FAILED
    // before any login is sent; with TRY, the transfer goes on unencrypted.
    lib.easy_setopt(handle, CURLOPT_USE_SSL, settings.requiresTls() ? long(CURLUSESSL_ALL) : long(CURLUSESSL_TRY));
    const QByteArray user = settings.user.toUtf8();
    const QByteArray password = settings.password.toUtf8();
    // Without a user no login is set, even when a password is given.
    if (!user.isEmpty()) {
        lib.easy_setopt(handle, CURLOPT_USERNAME, user.constData());
        lib.easy_setopt(handle, CURLOPT_PASSWORD, password.constData());
    }
    // This is the envelope, which decides where the mail goes; the From and To lines below are
    // only what the reader sees.
    const QByteArray from = "<" + settings.from.toUtf8() + ">";
    lib.easy_setopt(handle, CURLOPT_MAIL_FROM, from.constData());
    const QByteArray to = "<" + message.to.toUtf8() + ">";
    // libcurl copies the strings it is given but not the lists: this one and the headers must stay
    // alive until the transfer is over.
    std::unique_ptr<curl_slist, CurlCleanup> recipients(lib.slist_append(nullptr, to.constData()), cleanup);
    lib.easy_setopt(handle, CURLOPT_MAIL_RCPT, recipients.get());

    const QList<QByteArray> headerLines{
        "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1(),
        "From: " + headerValue(settings.from),
        "To: " + headerValue(message.to),
        "Subject: " + headerValue(message.subject),
        // Named after the sender's domain, as mail programs do.
        "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + "@" +
            settings.from.section(QLatin1Char('@'), -1).toLatin1() + ">",
    };
    std::unique_ptr<curl_slist, CurlCleanup> headers(nullptr, cleanup);
    // Appending returns the head of the list. The old head is released first, otherwise reset()
    // would free lines that the new list still holds.
    for (const QByteArray& line : headerLines)
        headers.reset(lib.slist_append(headers.release(), line.constData()));
    lib.easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());

    // Owns the parts added to it, so they need no clean-up of their own.
    std::unique_ptr<curl_mime, CurlCleanup> mime(lib.mime_init(handle), cleanup);
    const QByteArray text = message.text.toUtf8();
    curl_mimepart* body = lib.mime_addpart(mime.get());
    lib.mime_data(body, text.constData(), size_t(text.size()));
    lib.mime_type(body, "text/plain; charset=UTF-8");
    // Keeps accented text within ASCII and the lines short enough for SMTP, while plain words stay
    // readable in the source.
    lib.mime_encoder(body, "quoted-printable");
    curl_mimepart* attachment = lib.mime_addpart(mime.get());
    // The size is passed along because an attachment may contain zero bytes, where a plain C
    // string would end.
    lib.mime_data(attachment, message.attachment.constData(), size_t(message.attachment.size()));
    lib.mime_type(attachment, message.attachmentType.constData());
    const QByteArray fileName = headerValue(message.attachmentName);
    lib.mime_filename(attachment, fileName.constData());
    lib.mime_encoder(attachment, "base64");
    lib.easy_setopt(handle, CURLOPT_MIMEPOST, mime.get());

    const CURLcode code = lib.easy_perform(handle);
    if (code == CURLE_OK)
        return {};
    long smtpCode = 0;
    // Stays 0 when the server never replied, which keeps reasonFor() from reporting a refusal.
    lib.easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &smtpCode);
    return reasonFor(lib, code, error, smtpCode);
}

void send(QObject* context, const SmtpSettings& settings, MailMessage message, Sent onSent, Failed onFailed) {
    QPointer<QObject> guard(context);
    // Settings and message are held by the task itself, as the caller's references may be gone
    // when its turn comes.
    mailThread().start([guard, settings, message = std::move(message), onSent = std::move(onSent),
                                          onFailed = std::move(onFailed)]() mutable {
        const QString reason = sendNow(settings, message);
        // The answer goes back to the user-interface thread, where the context is checked.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, reason, onSent = std::move(onSent), onFailed = std::move(onFailed)] {
                // Checked in the same thread that runs the callbacks, so a context living there
                // cannot vanish between the check and the call.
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
