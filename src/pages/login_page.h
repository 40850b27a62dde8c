#pragma once

#include <QWidget>

class ControllerRegistry;
class LoginController;
class QFrame;
class QLineEdit;
class QProgressBar;
class QPushButton;

// The first screen of every run: a card with the version, the user name and password inputs
// and the "Login" button. Enter moves from one input to the next and presses the button.
class LoginPage final : public QWidget {
    Q_OBJECT
public:
    explicit LoginPage(ControllerRegistry& registry, QWidget* parent = nullptr);

    QLineEdit* usernameInput() const { return m_username; }
    QLineEdit* passwordInput() const { return m_password; }
    QPushButton* loginButton() const { return m_loginButton; }
    QProgressBar* progressBar() const { return m_progressBar; }
    QFrame* card() const { return m_card; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildCard();
    void bindKeys();
    void login();

    LoginController& m_controller;
    QFrame* m_card = nullptr;
    QLineEdit* m_username = nullptr;
    QLineEdit* m_password = nullptr;
    QPushButton* m_loginButton = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QWidget* m_updateChipSlot = nullptr;
};
