#pragma once

#include <QDialog>

class ControllerRegistry;
class LoginPage;

// The login form opened over the screen the cashier was working on when the server ended the
// session: logging in again closes it and leaves that screen exactly as it was (invoice,
// client, comment, focus), so the refused action can simply be repeated. "Annuler" or Escape
// gives up, and the window goes to the login screen.
class SessionLoginDialog final : public QDialog {
    Q_OBJECT
public:
    static inline const QString titleText = QStringLiteral("Session expirée : reconnectez-vous");

    // Covers the whole of `screen`'s window.
    SessionLoginDialog(ControllerRegistry& registry, QWidget* screen);

    LoginPage* loginPage() const { return m_loginPage; }

private:
    LoginPage* m_loginPage;
};
