#pragma once

#include <QWidget>

class ControllerRegistry;

// The screen shown once logged in, until the day's cash register is open.
class CashRegisterOpeningPage : public QWidget {
    Q_OBJECT
public:
    explicit CashRegisterOpeningPage(ControllerRegistry& registry, QWidget* parent = nullptr);
};
