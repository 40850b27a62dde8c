// The entry point of the shared test programs: `<program> <test file name> [Qt Test arguments]`
// runs the tests that file registered, under the application QTEST_MAIN or QTEST_GUILESS_MAIN
// would have made (a QApplication where the widgets are linked); without a name it lists the
// files it holds.
#include "support/test_main.h"

#ifdef QT_WIDGETS_LIB
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif
#include <QFileInfo>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

struct Registered {
    TestMain::Application application;
    TestMain::Run run;
};

// Filled by static initialisers of other files: created on first use, whatever their order.
std::map<std::string, Registered>& registered() {
    static std::map<std::string, Registered> tests;
    return tests;
}

int listTests(const char* program) {
    std::fprintf(stderr, "Usage : %s <fichier de tests> [arguments de Qt Test]\nFichiers :\n", program);
    for (const auto& [name, test] : registered())
        std::fprintf(stderr, "  %s\n", name.c_str());
    return 2;
}

} // namespace

bool TestMain::add(const char* sourceFile, Application application, Run run) {
    registered()[QFileInfo(QString::fromUtf8(sourceFile)).completeBaseName().toStdString()] = {application,
                                                                                               std::move(run)};
    return true;
}

int main(int argc, char** argv) {
    if (argc < 2 || !registered().contains(argv[1]))
        return listTests(argv[0]);
    const Registered& test = registered().at(argv[1]);
    // Qt Test reads the arguments that follow the file name, as if given to a program of its own.
    std::vector<char*> arguments{argv[0]};
    arguments.insert(arguments.end(), argv + 2, argv + argc);
    arguments.push_back(nullptr);
    int count = argc - 1;
    // Named after the file, as its own program was: what a test keeps under the application's
    // name stays apart from the tests running beside it.
    QCoreApplication::setApplicationName(QString::fromLocal8Bit(argv[1]));
    if (test.application == TestMain::Application::Guiless) {
        QCoreApplication application(count, arguments.data());
        application.setAttribute(Qt::AA_Use96Dpi, true);
        return test.run(count, arguments.data());
    }
    TestApplication application(count, arguments.data());
    application.setAttribute(Qt::AA_Use96Dpi, true);
    return test.run(count, arguments.data());
}
