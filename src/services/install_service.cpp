/*
 * Builds the addresses of an install server, asks it for the latest version and works out where
 * the installer is saved. Both server addresses derive from a base whose trailing slashes are cut
 * in the constructor. refusalOf decides whether an address may be used, and latestVersion reports
 * a refusal, a status other than 200 or a transport error through the same onFailed.
 */
#include "services/install_service.h"

#include "api/http_transport.h"
#include "core/controller_registry.h"
#include "core/sem_ver.h"

#include <QDebug>
#include <QDir>
#include <QHostAddress>
#include <QStandardPaths>

namespace {

bool isLoopback(const QString& host) {
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

AppError wrapped(const AppError& error) { return AppError(error.toString()); }

} // namespace

std::optional<InstallService> InstallService::fromSettings(ControllerRegistry& registry) {
    const std::optional<QString> baseUrl = registry.env().value(settingKey);
    // An empty setting counts as no server.
    if (!baseUrl || baseUrl->isEmpty())
        return std::nullopt;
    return InstallService(*baseUrl, registry.get<HttpTransport>());
}

InstallService::InstallService(const QString& baseUrl, HttpTransport& transport)
    : m_baseUrl(baseUrl), m_transport(&transport) {
    // A base ending in two slashes loses both, so the paths appended later start with exactly one.
    while (m_baseUrl.endsWith(u'/'))
        m_baseUrl.chop(1);
}

std::optional<AppError> InstallService::refusalOf(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && !url.host().isEmpty() && (scheme == u"https" || (scheme == u"http" && isLoopback(url.host()))))
        return std::nullopt;
    return AppError(QStringLiteral("Adresse de mise à jour refusée : %1 (https:// obligatoire, http:// seulement "
                                   "vers cette machine)")
                        .arg(url.toDisplayString()));
}

QUrl InstallService::lastVersionUrl() const { return QUrl(m_baseUrl + QStringLiteral("/install/last-version")); }

QUrl InstallService::installerUrl() const { return QUrl(m_baseUrl + QStringLiteral("/install/cash-register")); }

void InstallService::latestVersion(QObject* context, std::function<void(const QString&)> onDone,
                                   std::function<void(const AppError&)> onFailed) const {
    const QUrl url = lastVersionUrl();
    if (const auto refusal = refusalOf(url)) {
        onFailed(wrapped(*refusal));
        return;
    }
    m_transport->send(
        context, HttpRequest{"GET", url, {}, std::nullopt},
        [onDone, onFailed](const HttpAnswer& answer) {
            if (answer.status != 200) {
                onFailed(wrapped(AppError(QStringLiteral("Unable to get latest version"))));
                return;
            }
            // The text is not parsed as a version here; getDownloadFileLocation does that before
            // using it in a file name.
            const QString version = HttpTransport::decodeText(answer);
            qInfo().noquote() << version;
            onDone(version);
        },
        [onFailed](const AppError& error) { onFailed(wrapped(error)); });
}

QString InstallService::getDownloadFileLocation(const QString& version) {
    return getDownloadFileLocation(version, QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
}

QString InstallService::getDownloadFileLocation(const QString& version, const QString& downloadsFolder) {
    // Called for its exception alone: text that is not a version stops here.
    SemVer::parse(version);
    const QDir folder(downloadsFolder);
    // An empty path needs its own test because QDir takes it as the current directory, which
    // exists.
    if (downloadsFolder.isEmpty() || !folder.exists())
        throw AppError(QStringLiteral("Dossier des téléchargements introuvable : %1").arg(downloadsFolder));
    return folder.absoluteFilePath(QStringLiteral("cash-register-") + version + installerSuffix);
}
