/*
 * Prepares and clears the state around each test. The fake server is made once and only emptied
 * between tests, while the program's window is built anew each time. The window's init() and
 * cleanup() call the base's first, so the server is ready before the window talks to it.
 */
#include "support/back_office_test.h"

#include "support/test_env.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>

void BackOfficeTest::initTestCase() {
    TestEnv::isolateKeyValueStore();
    m_backOffice = std::make_unique<FakeBackOffice>();
}

void BackOfficeTest::init() {
    m_backOffice->releaseHeld();
    m_backOffice->clearRequests();
}

void BackOfficeTest::cleanup() {
    // A dialog opened over another dialog is a top-level widget of its own and goes with its
    // parent: each is deleted only if still there.
    QList<QPointer<QDialog>> dialogs;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(widget))
            dialogs.append(dialog);
    for (const QPointer<QDialog>& dialog : dialogs)
        delete dialog.data();
    m_backOffice->releaseHeld();
}

void MainWindowTest::init() {
    BackOfficeTest::init();
    // The test class scripts second, so its answer replaces an opening one for the same method and
    // path. Both come before the window is built.
    MainWindowFixture::scriptOpening(*m_backOffice);
    scriptBackOffice();
    m_main = std::make_unique<MainWindow>(*m_backOffice);
    switch (m_start) {
    case Start::Opening:
        break;
    case Start::MainWindow:
        // On failure QVERIFY returns from init(), and Qt Test then skips the test function.
        QVERIFY(m_main->openCashRegister());
        break;
    case Start::InvoiceEntry:
        QVERIFY(MainWindowFixture::openWithVatTable(*m_main, *m_backOffice));
        break;
    }
}

void MainWindowTest::cleanup() {
    // Dialogs go and held answers are released while the window still exists; the window is
    // destroyed last.
    BackOfficeTest::cleanup();
    m_main.reset();
}
