/*
 * Answers a command-line query and exits, or else prepares the environment, builds the registry
 * and window, and runs the event loop.
 */
#include "app/main_app.h"
#include "app/program.h"
#include "core/controller_registry.h"
#include "core/env.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // Handled before QApplication is built, so this path needs no display.
    if (const std::optional<QString> answer = Program::commandLineAnswer(arguments)) {
        QTextStream(stdout) << *answer;
        return 0;
    }
    Program::setLocale();
    QApplication application(argc, argv);
    // The one reading of the environment file: everything after it gets it from the registry.
    std::optional<Env> env = Program::prepare(application, Program::envPath(QApplication::applicationDirPath()));
    if (!env)
        return 1;
    // Declared before the window, which keeps a reference to it, and so destroyed after it.
    ControllerRegistry registry(std::move(*env));
    MainApp window(registry);
    Program::showWindow(window);
    return application.exec();
}
