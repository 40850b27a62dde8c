#include "app/main_app.h"

#include "components/dialogs/session_login_dialog.h"
#include "controllers/app_controller.h"
#include "controllers/token_controller.h"
#include "core/controller_registry.h"
#include "gui/screen_controllers/dialog_controller.h"
#include "pages/cash_register_opening_page.h"
#include "pages/home_page.h"
#include "pages/login_page.h"
#include "ui_kit/accessible_views.h"
#include "ui_kit/enter_presses_buttons.h"
#include "ui_kit/modal_dialog.h"
#include "ui_kit/snack_bar.h"

#include <QVBoxLayout>

MainApp::MainApp(ControllerRegistry& registry, QWidget* parent) : QWidget(parent), m_registry(registry) {
    AccessibleViews::install();
    setWindowTitle(QStringLiteral("Korvell"));
    // The smallest cash desk screens (1024 x 768 touch screens, less a task bar); every screen
    // stays whole down to this size.
    setMinimumSize(minimumWindowSize);
    new EnterPressesButtons(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_snackBar = new SnackBar(this);
    m_dialogs = &registry.get<DialogController>();
    m_dialogs->setScreenContext(this);

    connect(&registry.get<TokenController>(), &Observable::changed, this, &MainApp::followRootScreen);
    connect(&registry.get<AppController>(), &Observable::changed, this, &MainApp::followRootScreen);
    m_rootScreen = currentChoice();
    showRootScreen(m_rootScreen);
}

MainApp::RootScreen MainApp::chooseRootScreen(bool hasToken, bool cashRegisterOpen) {
    if (!hasToken)
        return RootScreen::Login;
    return cashRegisterOpen ? RootScreen::Home : RootScreen::CashRegisterOpening;
}

MainApp::RootScreen MainApp::currentChoice() const {
    return chooseRootScreen(m_registry.get<TokenController>().token().has_value(),
                            m_registry.get<AppController>().cashRegisterOpen());
}

void MainApp::followRootScreen() {
    const bool signedIn = m_registry.get<TokenController>().token().has_value();
    if (!signedIn && m_rootScreen != RootScreen::Login) {
        askToLogInAgain();
        return;
    }
    if (signedIn && m_sessionLogin) {
        m_sessionLogin->accept();
        // Typing goes on in the screen underneath, where the focus was (not every platform
        // hands the activation back by itself).
        activateWindow();
    }
    const RootScreen chosen = currentChoice();
    if (chosen == m_rootScreen)
        return;
    m_rootScreen = chosen;
    showRootScreen(chosen);
    Q_EMIT rootScreenChanged(chosen);
}

SessionLoginDialog* MainApp::sessionLogin() const { return static_cast<SessionLoginDialog*>(m_sessionLogin.data()); }

void MainApp::askToLogInAgain() {
    if (m_sessionLogin)
        return;
    auto* dialog = new SessionLoginDialog(m_registry, m_rootWidget);
    m_sessionLogin = dialog;
    connect(dialog, &QDialog::rejected, this, &MainApp::giveUpSession);
    ModalDialog::open(*dialog);
}

void MainApp::giveUpSession() {
    m_rootScreen = RootScreen::Login;
    showRootScreen(m_rootScreen);
    Q_EMIT rootScreenChanged(m_rootScreen);
}

void MainApp::showRootScreen(RootScreen screen) {
    // The screen being left may still be on the call stack (the notification may come from
    // one of its own handlers), so it is hidden now and deleted once control is back.
    if (m_rootWidget) {
        m_rootWidget->hide();
        m_rootWidget->deleteLater();
    }
    switch (screen) {
    case RootScreen::Login:
        m_rootWidget = new LoginPage(m_registry, this);
        break;
    case RootScreen::CashRegisterOpening:
        m_rootWidget = new CashRegisterOpeningPage(m_registry, this);
        break;
    case RootScreen::Home:
        m_rootWidget = new HomePage(m_registry, *m_dialogs, this);
        break;
    }
    if (auto* old = layout()->takeAt(0))
        delete old;
    layout()->addWidget(m_rootWidget);
    m_rootWidget->show();
}
