#pragma once

#include <QWidget>

class AppController;
class ControllerRegistry;
class QPushButton;

// The screen shown once logged in, until the day's cash register is open: today's date, the
// previous day's float, "Annuler" and "Ouvrir la caisse". Opening reads the register from the
// back-office; once it is there the root screen moves on to the main window. A failed request
// shows its error and the screen stays, ready for another try.
class CashRegisterOpeningPage final : public QWidget {
    Q_OBJECT
public:
    explicit CashRegisterOpeningPage(ControllerRegistry& registry, QWidget* parent = nullptr);

    QPushButton* cancelButton() const { return m_cancelButton; }
    QPushButton* openButton() const { return m_openButton; }

private:
    void _openCashRegister();

    AppController& m_app;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_openButton = nullptr;
};
