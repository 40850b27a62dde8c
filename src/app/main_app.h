#pragma once

#include <QWidget>

class ControllerRegistry;
class DialogController;
class SnackBar;

// The program's window: it shows the root screen chosen from the session token and the cash
// register's state, and carries the window's message bar. The root screen is rebuilt only
// when that choice changes, never on other notifications of the controllers it follows. A
// session the server refuses clears the token (TokenController), whatever the request, and
// the login screen comes back through this one choice.
class MainApp final : public QWidget {
    Q_OBJECT
public:
    enum class RootScreen { Login, CashRegisterOpening, Home };

    // The registry must outlive the window.
    explicit MainApp(ControllerRegistry& registry, QWidget* parent = nullptr);

    static RootScreen chooseRootScreen(bool hasToken, bool cashRegisterOpen);

    RootScreen rootScreen() const { return m_rootScreen; }
    QWidget* rootWidget() const { return m_rootWidget; }
    SnackBar* snackBar() const { return m_snackBar; }
    // Opens the dialogs of the screens shown in this window.
    DialogController& dialogs() const { return *m_dialogs; }

Q_SIGNALS:
    void rootScreenChanged(MainApp::RootScreen screen);

private:
    RootScreen currentChoice() const;
    void followRootScreen();
    void showRootScreen(RootScreen screen);

    ControllerRegistry& m_registry;
    RootScreen m_rootScreen = RootScreen::Login;
    QWidget* m_rootWidget = nullptr;
    SnackBar* m_snackBar = nullptr;
    DialogController* m_dialogs = nullptr;
};
