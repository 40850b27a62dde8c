/*
 * Connects the update chip to the install service: it builds the functions through which the chip
 * looks up the latest version, the installer's address and its local file, and creates the chip
 * only when the settings give a service.
 */
#include "update/login_update_chip.h"

#include "services/install_service.h"
#include "gui/screen_services/snack_bar_service.h"
#include "update/update_chip.h"

#include <QDebug>
#include <QPointer>

UpdateSources loginUpdateSources(QWidget* screen, const InstallService& service) {
    UpdateSources sources;
    // The service is captured by value because the caller's copy is gone by the time the check
    // runs; the screen is held by QPointer because it may be destroyed before an answer arrives.
    sources.fetchLatestVersion = [screen = QPointer(screen), service](QObject* context, auto onDone, auto onFailed) {
        // Tested before any request is sent. A refusal goes to onFailed, unlike a failed request
        // below, which goes to onDone as an ordinary result.
        if (const auto refusal = InstallService::refusalOf(service.lastVersionUrl())) {
            SnackBarService::showError(screen, *refusal);
            onFailed(*refusal);
            return;
        }
        service.latestVersion(context, onDone, [screen, onDone](const AppError& error) {
            SnackBarService::showError(screen, error);
            onDone(QStringLiteral("0.0.0"));
        });
    };
    sources.fetchInstallerUrl = [service](const QString&) { return service.installerUrl(); };
    sources.installerFileFor = [](const QString& version) { return InstallService::getDownloadFileLocation(version); };
    sources.transport = &service.transport();
    return sources;
}

QWidget* createLoginUpdateChip(ControllerRegistry& registry, QWidget* screen, QWidget* parent) {
    const std::optional<InstallService> service = InstallService::fromSettings(registry);
    if (!service) {
        qInfo().noquote() << InstallService::settingKey << "absent : pas de recherche de mise à jour";
        return nullptr;
    }
    return new UpdateChip(QStringLiteral(KORVELL_VERSION), loginUpdateSources(screen, *service), parent);
}
