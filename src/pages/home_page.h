#pragma once

#include <QWidget>

class ControllerRegistry;

// The main window's screen, shown once the day's cash register is open.
class HomePage : public QWidget {
    Q_OBJECT
public:
    explicit HomePage(ControllerRegistry& registry, QWidget* parent = nullptr);
};
