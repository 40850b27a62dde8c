#include "support/back_office_test.h"

#include "support/test_env.h"

#include <QApplication>
#include <QDialog>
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
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<QDialog*>(widget))
            delete widget;
    m_backOffice->releaseHeld();
}

void MainWindowTest::init() {
    BackOfficeTest::init();
    MainWindowFixture::scriptOpening(*m_backOffice);
    scriptBackOffice();
    m_main = std::make_unique<MainWindow>(*m_backOffice);
    switch (m_start) {
    case Start::Opening:
        break;
    case Start::MainWindow:
        QVERIFY(m_main->openCashRegister());
        break;
    case Start::InvoiceEntry:
        QVERIFY(MainWindowFixture::openWithVatTable(*m_main, *m_backOffice));
        break;
    }
}

void MainWindowTest::cleanup() {
    BackOfficeTest::cleanup();
    m_main.reset();
}
