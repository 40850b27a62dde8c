#pragma once

#include "core/app_error.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class ControllerRegistry;
class HttpTransport;
class QObject;

// The install server, which announces the latest published version of the program and serves
// its installer. Its base URL (scheme, host and port) is the INSTALL_SERVER_URL setting.
// What comes from it is run, so only HTTPS addresses are used, or plain HTTP to this machine.
class InstallService final {
public:
    static inline const QString settingKey = QStringLiteral("INSTALL_SERVER_URL");

    // Absent when the registry's environment file names no install server.
    static std::optional<InstallService> fromSettings(ControllerRegistry& registry);

    // Requests go through `transport`, which must outlive the service.
    InstallService(const QString& baseUrl, HttpTransport& transport);

    // Why nothing may be fetched from this address; absent when it may.
    static std::optional<AppError> refusalOf(const QUrl& url);

    // The latest version's text, the whole body of a 200 answer (also written to the console).
    // Any failure comes wrapped once more: a refused status reads
    // "Exception: Exception: Unable to get latest version". A refused address sends nothing.
    void latestVersion(QObject* context, std::function<void(const QString&)> onDone,
                       std::function<void(const AppError&)> onFailed) const;

    HttpTransport& transport() const { return *m_transport; }
    QUrl lastVersionUrl() const;
    // The installer of the latest version, whatever the version.
    QUrl installerUrl() const;

    // What the install server's installer is on this system, handed as it is to the desktop's
    // opener: the Debian package on Linux, the MSIX package on Windows.
#ifdef Q_OS_WIN
    static inline const QString installerSuffix = QStringLiteral(".msix");
#else
    static inline const QString installerSuffix = QStringLiteral(".deb");
#endif

    // The absolute path of the installer of `version` in the user's downloads folder,
    // "cash-register-<version>" and the installer's suffix. Throws AppError when the folder does
    // not exist or the text is not a version (it becomes part of a file name).
    static QString getDownloadFileLocation(const QString& version);
    static QString getDownloadFileLocation(const QString& version, const QString& downloadsFolder);

private:
    QString m_baseUrl;
    HttpTransport* m_transport;
};
