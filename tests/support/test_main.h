#pragma once

#include <QTest>

#include <functional>

// The test files are compiled a few at a time into shared programs (one translation unit each,
// which parses the Qt and JSON headers once for all of them); each file registers its test
// objects under its own name, and ctest starts the program once per file:
//     build/tests/korvell_tests_3 tst_costs [Qt Test arguments]
namespace TestMain {

enum class Application { Widgets, Guiless };
using Run = std::function<int(int argc, char** argv)>;

// Registers the tests of `sourceFile` (its __FILE__); returns true, for a static initialiser.
bool add(const char* sourceFile, Application application, Run run);

template <typename TestObject>
int run(int argc, char** argv) {
    TestObject test;
    return QTest::qExec(&test, argc, argv);
}

// Runs each test object in turn, as QTEST_MAIN runs one; the status is nonzero when any failed.
template <typename... TestObjects>
int runInTurn(int argc, char** argv) {
    int status = 0;
    ((status |= run<TestObjects>(argc, argv)), ...);
    return status;
}

} // namespace TestMain

#define KORVELL_TEST_JOIN_(a, b) a##b
#define KORVELL_TEST_JOIN(a, b) KORVELL_TEST_JOIN_(a, b)
#define KORVELL_TEST_REGISTER(application, ...)                                                            \
    static const bool KORVELL_TEST_JOIN(testsRegistered, __COUNTER__) =                                   \
        TestMain::add(__FILE__, application, TestMain::runInTurn<__VA_ARGS__>);

// In place of QTEST_MAIN: the tests run under a QApplication.
#define KORVELL_TEST_MAIN(...) KORVELL_TEST_REGISTER(TestMain::Application::Widgets, __VA_ARGS__)
// In place of QTEST_GUILESS_MAIN: the tests run under a QCoreApplication.
#define KORVELL_GUILESS_TEST_MAIN(...) KORVELL_TEST_REGISTER(TestMain::Application::Guiless, __VA_ARGS__)
