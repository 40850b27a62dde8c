#pragma once

#include "core/app_error.h"
#include "core/observable.h"
#include "core/sem_ver.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class HttpTransport;

// The states of the update chip. Nothing enters availableWithChangelog or dismissed; they are
// taken as available and readyToInstall.
enum class UpdateStatus { idle, checking, available, availableWithChangelog, upToDate, downloading, readyToInstall, error, dismissed };

// Where the update chip gets what it needs; the screen that shows the chip gives them.
struct UpdateSources {
    // The latest version's text, or a failure.
    std::function<void(QObject* context, std::function<void(const QString&)> onDone,
                       std::function<void(const AppError&)> onFailed)>
        fetchLatestVersion;
    // The installer's address for a version text.
    std::function<QUrl(const QString& version)> fetchInstallerUrl;
    // The local file to download the installer of a version to; throws AppError when there is none.
    std::function<QString(const QString& version)> installerFileFor;
    // The transfers of the installer go through it; it must outlive the chip.
    HttpTransport* transport = nullptr;
};

// The state of one update chip: the check of the latest version, the download of its
// installer and the installer's launch. Owned by its chip: once the chip is gone, nothing that
// was still running changes anything. A failed step is remembered so that it can be tried again.
class UpdateController final : public Observable {
    Q_OBJECT
public:
    // `currentVersion` must be a semantic version.
    UpdateController(const QString& currentVersion, UpdateSources sources, QObject* parent = nullptr);

    UpdateStatus status() const { return m_status; }
    const std::optional<SemVer>& latestVersion() const { return m_latestVersion; }
    // How much of the installer has arrived, 0 to 100; absent while its size is unknown.
    std::optional<int> downloadPercent() const { return m_downloadPercent; }

    // Asks for the latest version and compares it with the running one.
    void updateValues();
    // Downloads the installer of the offered version, then launches it; launches it again
    // once downloaded.
    void startUpdate();
    // Hands the downloaded installer to the desktop.
    void launchInstaller();
    // In the error state, runs again the step that failed: the check, the download or the launch.
    void retry();

private:
    enum class Step { check, download, launch };

    void setStatus(UpdateStatus status);
    void fail(Step step, const AppError& error);
    void download(const QString& file, const QUrl& url);
    void setProgress(qint64 received, qint64 total);

    UpdateSources m_sources;
    UpdateStatus m_status = UpdateStatus::idle;
    SemVer m_appVersion;
    std::optional<SemVer> m_latestVersion;
    std::optional<QString> m_installerFile;
    std::optional<int> m_downloadPercent;
    Step m_failedStep = Step::check;
};
