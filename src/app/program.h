#pragma once

#include "core/env.h"

#include <QString>

#include <optional>

class MainApp;
class QApplication;

// What the program does at start-up, shared by main() and the start-up benchmark so that the
// benchmark measures the program's own path.
namespace Program {

// The French locale for every number and date; before the application is made.
void setLocale();
// Names the application, loads Qt's French translations, reads the .env at `envPath` and
// applies the theme; the settings read, or none, after a console message, when the program
// cannot start.
std::optional<Env> prepare(QApplication& application, const QString& envPath);
// The window shown maximised on its root screen.
void showWindow(MainApp& window);

} // namespace Program
