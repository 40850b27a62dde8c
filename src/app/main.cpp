#include "api/back_office_url.h"
#include "app/main_app.h"
#include "core/app_error.h"
#include "core/controller_registry.h"
#include "core/env.h"
#include "ui_kit/theme.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTextStream>
#include <QTranslator>

namespace {

void loadToolkitTranslations(QApplication& application) {
    auto* translator = new QTranslator(&application);
    if (translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        application.installTranslator(translator);
    else
        QTextStream(stderr) << "Traductions françaises de Qt introuvables" << Qt::endl;
}

} // namespace

int main(int argc, char** argv) {
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("korvell"));
    QApplication::setApplicationVersion(QStringLiteral(KORVELL_VERSION));
    loadToolkitTranslations(application);

    // The one reading of the environment file: everything after it gets it from the registry.
    Env env;
    try {
        env = Env::load(QApplication::applicationDirPath() + QStringLiteral("/.env"));
        if (const std::optional<QString> warning = BackOfficeUrl::check(env.backOfficeUrl()))
            QTextStream(stderr) << *warning << Qt::endl;
    } catch (const AppError& error) {
        QTextStream(stderr) << "Démarrage impossible : " << error.toString() << Qt::endl;
        return 1;
    }

    Theme::apply(application);
    ControllerRegistry registry(std::move(env));
    MainApp window(registry);
    window.resize(1280, 800);
    window.showMaximized();
    return application.exec();
}
