#pragma once

#include "core/env.h"

#include <QString>
#include <QStringList>

#include <optional>

class MainApp;
class QApplication;

// What the program does at start-up, shared by main() and the start-up benchmark so that the
// benchmark measures the program's own path.
namespace Program {

// What -h/--help or -v/--version print, when the arguments ask for it: answered before the
// application is made, so that it works without a display. Other arguments are the toolkit's.
std::optional<QString> commandLineAnswer(const QStringList& arguments);
// The settings file: the .env in `programFolder` when there is one (a build folder), else the
// installed one.
QString envPath(const QString& programFolder);
// The French locale for every number and date; before the application is made.
void setLocale();
// Names the application, loads Qt's French translations, reads the .env at `envPath` and
// applies the theme; the settings read, or none, after a console message, when the program
// cannot start.
std::optional<Env> prepare(QApplication& application, const QString& envPath);
// The window shown maximised on its root screen.
void showWindow(MainApp& window);

} // namespace Program
