/*
 * Shows the state of an update as one button and turns clicks into the next step. The first show
 * schedules a check on the controller, whose changed signal leads back to redraw(), which picks
 * label, icon and tooltip from the status. press() reads the same status to open the dialog,
 * launch the installer or retry. The chip keeps no update state of its own beyond the angle of the
 * turning ring.
 */
#include "update/update_chip.h"

#include "ui_kit/modal_dialog.h"
#include "ui_kit/theme.h"
#include "update/update_dialog.h"
#include "update/update_icons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

namespace {
constexpr int iconSize = 18;
constexpr int ringSize = 15;
constexpr int spinStepDegrees = 30;
constexpr int spinIntervalMs = 80;
} // namespace

UpdateChip::UpdateChip(const QString& currentVersion, UpdateSources sources, QWidget* parent)
    : QWidget(parent), m_controller(new UpdateController(currentVersion, std::move(sources), this)) {
    setObjectName(QStringLiteral("updateChip"));
    m_button = new QToolButton(this);
    m_button->setObjectName(QStringLiteral("updateChipButton"));
    m_button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_button->setCursor(Qt::PointingHandCursor);
    Theme::setLook(*m_button, Theme::Look::Chip);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_button);

    // Turns the ring while the size of the download is not known.
    m_spinner = new QTimer(this);
    m_spinner->setInterval(spinIntervalMs);
    connect(m_spinner, &QTimer::timeout, this, [this] {
        // Twelve steps of 30 degrees make a full turn, about 960 ms at 80 ms a step; the modulo
        // brings 330 + 30 back to 0.
        m_spinAngle = (m_spinAngle + spinStepDegrees) % 360;
        redraw();
    });

    connect(m_controller, &Observable::changed, this, &UpdateChip::redraw);
    connect(m_button, &QToolButton::clicked, this, &UpdateChip::press);
    // Sets the first look by hand, since the controller has not signalled a change yet.
    redraw();
}

void UpdateChip::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_checkScheduled)
        return;
    // Set on the first show, so hiding and showing the chip again does not start another check.
    m_checkScheduled = true;
    QWindow* handle = window()->windowHandle();
    // A window already on screen may get no further expose event, so waiting for one could put the
    // check off indefinitely; otherwise eventFilter() schedules it.
    if (!handle || handle->isExposed())
        scheduleCheck();
    else
        handle->installEventFilter(this);
}

bool UpdateChip::eventFilter(QObject* watched, QEvent* event) {
    // The window paints while it handles its first exposure; the check is posted behind it.
    if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
        // Removed after the first exposure, so that later ones do not schedule the check again.
        watched->removeEventFilter(this);
        scheduleCheck();
    }
    return QWidget::eventFilter(watched, event);
}

// A zero delay runs the check once control is back in the event loop. With the controller as
// context, the call is dropped if the controller is destroyed first.
void UpdateChip::scheduleCheck() { QTimer::singleShot(0, m_controller, &UpdateController::updateValues); }

void UpdateChip::redraw() {
    const UpdateStatus status = m_controller->status();
    const bool spinning = status == UpdateStatus::downloading && !m_controller->downloadPercent();
    // Acts only on a change: this method also runs on each tick of the spinner, and start() on a
    // running timer would restart its interval.
    if (spinning != m_spinner->isActive())
        spinning ? m_spinner->start() : m_spinner->stop();

    switch (status) {
    case UpdateStatus::available:
    case UpdateStatus::availableWithChangelog:
        // Relies on the controller holding a latest version in both available states, as the
        // result is dereferenced unchecked; openDialog() relies on the same.
        showLook(availableLabel, UpdateIcons::systemUpdate(Theme::primary(), iconSize), iconSize,
                 QStringLiteral("Update to version ") + m_controller->latestVersion()->text());
        break;
    case UpdateStatus::downloading:
        showLook(downloadingLabel,
                 UpdateIcons::progressRing(Theme::primary(), ringSize, m_controller->downloadPercent(), m_spinAngle),
                 ringSize, downloadingTooltipText());
        break;
    case UpdateStatus::readyToInstall:
    // A dismissed installer looks the same as a ready one, and press() launches it again.
    case UpdateStatus::dismissed:
        showLook(readyLabel, UpdateIcons::checkCircle(Theme::success(), iconSize), iconSize, readyTooltip);
        break;
    case UpdateStatus::error:
        showLook(errorLabel, UpdateIcons::warning(Theme::notFound(), iconSize), iconSize, errorTooltip);
        break;
    case UpdateStatus::idle:
    case UpdateStatus::checking:
    case UpdateStatus::upToDate:
        break;
    }
    // The three states hidden here are those the switch leaves without a look, so the button never
    // shows a stale label for them.
    m_button->setVisible(status != UpdateStatus::idle && status != UpdateStatus::checking &&
                         status != UpdateStatus::upToDate);
}

void UpdateChip::showLook(const QString& label, const QIcon& icon, int iconSide, const QString& tooltip) {
    m_button->setText(label);
    m_button->setIcon(icon);
    m_button->setIconSize(QSize(iconSide, iconSide));
    m_button->setToolTip(tooltip);
}

QString UpdateChip::downloadingTooltipText() const {
    const std::optional<int> percent = m_controller->downloadPercent();
    // With 42 percent the tooltip ends in " 42%". The test is on presence, not value, so a
    // download at 0 percent shows "0%" too.
    return percent ? QStringLiteral("%1 %2%").arg(downloadingTooltip).arg(*percent) : downloadingTooltip;
}

void UpdateChip::press() {
    switch (m_controller->status()) {
    case UpdateStatus::available:
    case UpdateStatus::availableWithChangelog:
        openDialog();
        break;
    case UpdateStatus::readyToInstall:
    case UpdateStatus::dismissed:
        m_controller->launchInstaller();
        break;
    case UpdateStatus::error:
        m_controller->retry();
        break;
    case UpdateStatus::idle:
    case UpdateStatus::checking:
    case UpdateStatus::upToDate:
    // A click during a download does nothing, so it cannot start a second one.
    case UpdateStatus::downloading:
        break;
    }
}

void UpdateChip::openDialog() {
    auto* dialog = new UpdateDialog(m_controller->latestVersion()->text(), this);
    // The download starts only if the dialog is accepted; closing it otherwise leaves the status
    // as it was, and the chip can be pressed again.
    connect(dialog, &QDialog::accepted, m_controller, &UpdateController::startUpdate);
    ModalDialog::open(*dialog);
}
