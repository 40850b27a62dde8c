/*
 * Lays out the update offer in its constructor: icon, title, message and version stacked above a
 * button box. The box sorts clicks by button role and passes them to accept or reject, which close
 * the dialog with that result. Nothing here starts an update.
 */
#include "update/update_dialog.h"

#include "ui_kit/theme.h"
#include "update/update_icons.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int titleIconSize = 40;
}

UpdateDialog::UpdateDialog(const QString& latestVersionText, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("updateDialog"));
    setWindowTitle(titleText);

    auto* icon = new QLabel(this);
    icon->setPixmap(UpdateIcons::update(Theme::primary(), titleIconSize).pixmap(titleIconSize, titleIconSize));
    auto* title = new QLabel(titleText, this);
    Theme::setText(*title, Theme::titlePixelSize, true);
    auto* message = new QLabel(messageText, this);
    auto* version = new QLabel(QStringLiteral("New Version: ") + latestVersionText, this);
    version->setObjectName(QStringLiteral("newVersion"));

    auto* buttons = new QDialogButtonBox(this);
    m_later = buttons->addButton(QStringLiteral("Later"), QDialogButtonBox::RejectRole);
    QPushButton* updateNow = buttons->addButton(QStringLiteral("Update Now"), QDialogButtonBox::AcceptRole);
    // Enter presses this button, unless the focus is on another auto-default button such as Later.
    updateNow->setDefault(true);
    // The box emits these signals by role, not by button, so a further button with either role
    // would close the dialog too.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(12);
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    layout->addSpacing(8);
    layout->addWidget(message);
    layout->addWidget(version);
    layout->addSpacing(8);
    layout->addWidget(buttons);
}
