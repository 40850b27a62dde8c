#pragma once

#include "controllers/update_controller.h"

#include <QWidget>

class QIcon;
class QTimer;
class QToolButton;

// The update chip of the login screen: hidden while nothing is to be done, else a button with
// an icon, a label and a tooltip for the offered update, the download under way, the
// installer ready, or a failure to try again. The check starts once the window has been shown,
// so that it never holds back the first paint.
class UpdateChip final : public QWidget {
    Q_OBJECT
public:
    static inline const QString availableLabel = QStringLiteral("Update available");
    static inline const QString downloadingLabel = QStringLiteral("Downloading...");
    static inline const QString readyLabel = QStringLiteral("Ready to install");
    static inline const QString errorLabel = QStringLiteral("Error. Try Again.");
    static inline const QString downloadingTooltip = QStringLiteral("Please Wait...");
    static inline const QString readyTooltip = QStringLiteral("Click to Install");
    static inline const QString errorTooltip =
        QStringLiteral("There was an issue with the update. Please try again.");

    // `currentVersion` is the running program's semantic version.
    UpdateChip(const QString& currentVersion, UpdateSources sources, QWidget* parent = nullptr);

    UpdateController& controller() const { return *m_controller; }
    QToolButton* button() const { return m_button; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scheduleCheck();
    void redraw();
    void showLook(const QString& label, const QIcon& icon, int iconSide, const QString& tooltip);
    void press();
    void openDialog();
    QString downloadingTooltipText() const;

    UpdateController* m_controller = nullptr;
    QToolButton* m_button = nullptr;
    QTimer* m_spinner = nullptr;
    int m_spinAngle = 0;
    bool m_checkScheduled = false;
};
