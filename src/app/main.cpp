#include "app/main_app.h"
#include "app/program.h"
#include "core/controller_registry.h"
#include "core/env.h"

#include <QApplication>

int main(int argc, char** argv) {
    Program::setLocale();
    QApplication application(argc, argv);
    // The one reading of the environment file: everything after it gets it from the registry.
    std::optional<Env> env = Program::prepare(application, QApplication::applicationDirPath() + QStringLiteral("/.env"));
    if (!env)
        return 1;
    ControllerRegistry registry(std::move(*env));
    MainApp window(registry);
    Program::showWindow(window);
    return application.exec();
}
