#pragma once

#include <QPointer>
#include <QWidget>

class ControllerRegistry;
class DialogController;
class QDialog;
class SessionLoginDialog;
class SnackBar;

// The program's window: it shows the root screen chosen from the session token and the cash
// register's state, and carries the window's message bar. The root screen is rebuilt only
// when that choice changes, never on other notifications of the controllers it follows. A
// session the server refuses clears the token (TokenController), whatever the request; over a
// screen with work on it the login form then opens on top (SessionLoginDialog), and the login
// screen replaces it only if the cashier gives up.
class MainApp final : public QWidget {
    Q_OBJECT
public:
    enum class RootScreen { Login, CashRegisterOpening, Home };

    static constexpr QSize minimumWindowSize{1024, 700};

    // The registry must outlive the window.
    explicit MainApp(ControllerRegistry& registry, QWidget* parent = nullptr);

    static RootScreen chooseRootScreen(bool hasToken, bool cashRegisterOpen);

    RootScreen rootScreen() const { return m_rootScreen; }
    QWidget* rootWidget() const { return m_rootWidget; }
    SnackBar* snackBar() const { return m_snackBar; }
    // Opens the dialogs of the screens shown in this window.
    DialogController& dialogs() const { return *m_dialogs; }
    // The login form over the current screen while the session is to be renewed; null otherwise.
    SessionLoginDialog* sessionLogin() const;

Q_SIGNALS:
    void rootScreenChanged(MainApp::RootScreen screen);

private:
    RootScreen currentChoice() const;
    void followRootScreen();
    void showRootScreen(RootScreen screen);
    void askToLogInAgain();
    void giveUpSession();

    ControllerRegistry& m_registry;
    RootScreen m_rootScreen = RootScreen::Login;
    QWidget* m_rootWidget = nullptr;
    SnackBar* m_snackBar = nullptr;
    DialogController* m_dialogs = nullptr;
    QPointer<QDialog> m_sessionLogin;
};
