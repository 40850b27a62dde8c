/*
 * Downloads an installer to disk and opens it through the desktop. downloadRelease checks the
 * address, then creates a ReleaseDownload that lives as a child of the caller's context. Arriving
 * blocks go through writeReceived into a QSaveFile, and finish settles the outcome:
 * failureOnFinish either returns the first problem it finds or commits the file. A write error is
 * kept in m_failed and aborts the reply, which leads to the same finish.
 */
#include "services/file_handler.h"

#include "api/http_transport.h"
#include "services/install_service.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QUrl>

#include <memory>
#include <utility>

namespace {

// One transfer, owned by the caller's context: destroying it stops the transfer, and the
// unfinished QSaveFile removes its temporary file.
class ReleaseDownload final : public QObject {
public:
    ReleaseDownload(QObject* context, HttpTransport& transport, const QString& file, const QUrl& url,
                    std::function<void(qint64, qint64)> onProgress, std::function<void(const QString&)> onDone,
                    std::function<void(const AppError&)> onFailed)
        : QObject(context), m_file(file), m_onProgress(std::move(onProgress)), m_onDone(std::move(onDone)),
          m_onFailed(std::move(onFailed)) {
        QNetworkRequest request(url);
        request.setTransferTimeout(int(transport.timeout().count()));
        m_reply = transport.readingAccessManager().get(request);
        // The access manager would otherwise own the reply; as a child it goes with this transfer,
        // after the destructor has used it.
        m_reply->setParent(this);
        connect(m_reply, &QNetworkReply::readyRead, this, &ReleaseDownload::writeReceived);
        connect(m_reply, &QNetworkReply::finished, this, &ReleaseDownload::finish);
    }

    ~ReleaseDownload() override {
        // Aborting emits finished: nobody is left to hear it.
        m_reply->disconnect(this);
        m_reply->abort();
    }

private:
    int status() const { return m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); }

    void writeReceived() {
        const QByteArray chunk = m_reply->readAll();
        // The body of a refusal is never written anywhere.
        if (status() != 200 || m_failed)
            return;
        if (!openTarget() || m_target->write(chunk) != chunk.size()) {
            // Recorded before the abort, because abort emits finished at once and finish must find
            // the write error rather than a cancelled request.
            m_failed = AppError(writeError());
            m_reply->abort();
            return;
        }
        // Counted here rather than taken from downloadProgress, which Qt holds back when
        // blocks come closer together than its reporting interval.
        if (m_onProgress)
            m_onProgress(m_target->size(), announcedLength().value_or(-1));
    }

    std::optional<qint64> announcedLength() const {
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        return length.isValid() ? std::optional<qint64>(length.toLongLong()) : std::nullopt;
    }

    // Created on first need, so a refused answer opens no file. After a failed open m_target stays
    // set but closed, and later calls return false without trying again.
    bool openTarget() {
        if (!m_target) {
            m_target = std::make_unique<QSaveFile>(m_file);
            // A rename over the final name, never a write in place.
            m_target->setDirectWriteFallback(false);
            if (!m_target->open(QIODevice::WriteOnly))
                return false;
        }
        return m_target->isOpen();
    }

    QString writeError() const {
        return QStringLiteral("Impossible d'écrire l'installateur %1 : %2")
            .arg(m_file, m_target ? m_target->errorString() : QString());
    }

    void finish() {
        // The deletion waits for the event loop, so the members can still be used below. The
        // callback is moved out of its member and the path is copied, which keeps them alive if
        // the callback destroys this object.
        deleteLater();
        const std::optional<AppError> failure = failureOnFinish();
        // The callback may destroy the context, and this transfer with it.
        if (failure)
            std::exchange(m_onFailed, {})(*failure);
        else
            std::exchange(m_onDone, {})(QString(m_file));
    }

    std::optional<AppError> failureOnFinish() {
        if (m_failed)
            return m_failed;
        // Tested before the network error, since Qt also reports a status such as 404 as an error
        // and the message here gives the code. Without a valid status no HTTP answer came, and the
        // switch decides.
        const QVariant statusCode = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (statusCode.isValid() && statusCode.toInt() != 200)
            return AppError(QStringLiteral("There was an issue downloading the file, please try again later.\nCode ") +
                            QString::number(statusCode.toInt()));
        switch (m_reply->error()) {
        case QNetworkReply::NoError:
            break;
        // The transfer timeout can surface as a cancelled operation, hence the shared message.
        case QNetworkReply::OperationCanceledError:
        case QNetworkReply::TimeoutError:
            return AppError(QStringLiteral("Le serveur de mise à jour n'a pas répondu à temps"));
        default:
            return AppError(QStringLiteral("Le téléchargement de la mise à jour a échoué : ") + m_reply->errorString());
        }
        const std::optional<qint64> announced = announcedLength();
        if (!announced)
            return AppError(QStringLiteral("Le serveur de mise à jour n'a pas annoncé la taille de l'installateur"));
        // When no body block arrived the target is not open yet; opening it here gives the
        // comparison below a size of 0.
        if (!openTarget())
            return AppError(writeError());
        // With 1000 bytes announced and 900 written, this returns before the commit, so the
        // temporary file is dropped with the transfer.
        if (m_target->size() != *announced)
            return AppError(QStringLiteral("Installateur incomplet : %1 octets reçus sur %2 annoncés")
                                .arg(m_target->size())
                                .arg(*announced));
        if (!m_target->commit())
            return AppError(writeError());
        return std::nullopt;
    }

    QString m_file;
    std::function<void(qint64, qint64)> m_onProgress;
    std::function<void(const QString&)> m_onDone;
    std::function<void(const AppError&)> m_onFailed;
    QNetworkReply* m_reply = nullptr;
    std::unique_ptr<QSaveFile> m_target;
    std::optional<AppError> m_failed;
};

} // namespace

namespace FileHandler {

void downloadRelease(QObject* context, HttpTransport& transport, const QString& file, const QUrl& url,
                     std::function<void(qint64 received, qint64 total)> onProgress,
                     std::function<void(const QString& file)> onDone, std::function<void(const AppError&)> onFailed) {
    Q_ASSERT(context);
    // On a refusal onFailed runs before this function returns, and no request is created.
    if (const auto refusal = InstallService::refusalOf(url)) {
        onFailed(*refusal);
        return;
    }
    // No pointer is kept: the context owns the transfer, which schedules its own deletion in
    // finish.
    new ReleaseDownload(context, transport, file, url, std::move(onProgress), std::move(onDone), std::move(onFailed));
}

void openInstaller(const QString& file) {
    const QFileInfo installer(file);
    if (!installer.exists())
        throw AppError(QStringLiteral("Installer does not exists, you have to download it first"));
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(installer.absoluteFilePath())))
        throw AppError(QStringLiteral("Error"));
}

} // namespace FileHandler
