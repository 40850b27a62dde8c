/*
 * Drives one update from check to launch as a state machine: updateValues() compares versions,
 * startUpdate() downloads, and the finished download calls launchInstaller(). Each public step
 * tests or sets m_status, which decides what the next call may do. Failures meet in fail(), which
 * records the step so that retry() can resume there.
 */
#include "controllers/update_controller.h"

#include "services/file_handler.h"

#include <QDebug>

#include <algorithm>

UpdateController::UpdateController(const QString& currentVersion, UpdateSources sources, QObject* parent)
    : Observable(parent), m_sources(std::move(sources)), m_appVersion(SemVer::parse(currentVersion)) {}

void UpdateController::updateValues() {
    setStatus(UpdateStatus::checking);
    m_sources.fetchLatestVersion(
        this,
        [this](const QString& text) {
            try {
                // A version file often ends with a line break; it is no part of the version.
                m_latestVersion = SemVer::parse(text.trimmed());
            } catch (const AppError& error) {
                fail(Step::check, error);
                return;
            }
            // Only a strictly newer version is offered: with 1.2.0 running, a published 1.2.0 or
            // 1.1.9 gives upToDate.
            setStatus(*m_latestVersion > m_appVersion ? UpdateStatus::available : UpdateStatus::upToDate);
        },
        [this](const AppError& error) { fail(Step::check, error); });
}

void UpdateController::startUpdate() {
    switch (m_status) {
    case UpdateStatus::available:
    case UpdateStatus::availableWithChangelog: {
        // Cleared before the status changes, so that watchers told of the download do not read the
        // percentage of an earlier attempt.
        m_downloadPercent.reset();
        setStatus(UpdateStatus::downloading);
        // The version is present here: the available state is reached only after one has been
        // parsed.
        const QString version = m_latestVersion->text();
        const QUrl url = m_sources.fetchInstallerUrl(version);
        try {
            m_installerFile = m_sources.installerFileFor(version);
        } catch (const AppError& error) {
            fail(Step::download, error);
            return;
        }
        download(*m_installerFile, url);
        break;
    }
    case UpdateStatus::readyToInstall:
    case UpdateStatus::dismissed:
        launchInstaller();
        break;
    // Nothing to start in these states; in particular, a second request during a download does not
    // begin another.
    case UpdateStatus::idle:
    case UpdateStatus::checking:
    case UpdateStatus::upToDate:
    case UpdateStatus::downloading:
    case UpdateStatus::error:
        break;
    }
}

void UpdateController::download(const QString& file, const QUrl& url) {
    FileHandler::downloadRelease(
        this, *m_sources.transport, file, url, [this](qint64 received, qint64 total) { setProgress(received, total); },
        [this](const QString&) {
            // The status comes first, because launchInstaller() does nothing in the downloading
            // state.
            setStatus(UpdateStatus::readyToInstall);
            launchInstaller();
        },
        [this](const AppError& error) { fail(Step::download, error); });
}

void UpdateController::launchInstaller() {
    if (m_status != UpdateStatus::readyToInstall && m_status != UpdateStatus::dismissed)
        return;
    try {
        FileHandler::openInstaller(m_installerFile.value_or(QString()));
    } catch (const AppError& error) {
        fail(Step::launch, error);
    }
}

void UpdateController::retry() {
    if (m_status != UpdateStatus::error)
        return;
    switch (m_failedStep) {
    case Step::check:
        updateValues();
        break;
    case Step::download:
        // Set directly, without telling watchers: startUpdate() needs this state to begin and
        // moves on to downloading at once.
        m_status = UpdateStatus::available;
        startUpdate();
        break;
    case Step::launch:
        // The downloaded file is still known, so only the launch is repeated.
        setStatus(UpdateStatus::readyToInstall);
        launchInstaller();
        break;
    }
}

void UpdateController::setStatus(UpdateStatus status) {
    if (status == m_status)
        return;
    m_status = status;
    notifyListeners();
}

void UpdateController::fail(Step step, const AppError& error) {
    qWarning().noquote() << error.toString();
    // Recorded before the watchers are told, so that a retry() made in response resumes the right
    // step.
    m_failedStep = step;
    setStatus(UpdateStatus::error);
}

void UpdateController::setProgress(qint64 received, qint64 total) {
    // 150 bytes of 600 give 25. A total of zero or less means an unknown size, and the clamp holds
    // the result at 100 if more arrives than announced.
    const std::optional<int> percent =
        total > 0 ? std::optional<int>(int(std::clamp<qint64>(received * 100 / total, 0, 100))) : std::nullopt;
    // Many chunks fall within the same whole percent; watchers are told only when it changes.
    if (percent == m_downloadPercent)
        return;
    m_downloadPercent = percent;
    notifyListeners();
}
