/*
 * Sets the login page between a title and a cancel button, and lays the dialog over the window
 * that holds the given screen.
 */
#include "components/dialogs/session_login_dialog.h"

#include "pages/login_page.h"
#include "ui_kit/modal_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

SessionLoginDialog::SessionLoginDialog(ControllerRegistry& registry, QWidget* screen)
    : QDialog(screen), m_loginPage(new LoginPage(registry, this)) {
    setObjectName(QStringLiteral("sessionLoginDialog"));
    QLabel* title = ModalDialog::title(*this, titleText);
    title->setAlignment(Qt::AlignCenter);

    auto* cancel = new QPushButton(QStringLiteral("Annuler (Échap)"), this);
    cancel->setObjectName(QStringLiteral("sessionLoginCancel"));
    cancel->setAutoDefault(false);
    cancel->setFocusPolicy(Qt::NoFocus);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(m_loginPage, 1);
    layout->addWidget(cancel, 0, Qt::AlignRight);

    // A dialog is a top-level window, so its position is in global coordinates. A null screen
    // leaves size and place to Qt.
    if (screen) {
        QWidget* window = screen->window();
        resize(window->size());
        move(window->mapToGlobal(QPoint(0, 0)));
    }
}
