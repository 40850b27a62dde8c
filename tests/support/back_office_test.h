#pragma once

#include "support/fake_back_office.h"
#include "support/main_window_fixture.h"

#include <QObject>

#include <memory>

// The base of the tests that talk to the fake back-office: the key-value store is isolated and
// one back-office serves the whole run; before each test it has forgotten the requests and
// holds no answer back, and after each test every dialog left open is closed.
//
// Qt Test runs a base class's initTestCase, init and cleanup for the class under test; a test
// that needs more in them defines its own and calls these.
class BackOfficeTest : public QObject {
    Q_OBJECT
protected:
    FakeBackOffice& backOffice() const { return *m_backOffice; }
    std::unique_ptr<FakeBackOffice> m_backOffice;

protected Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
};

// The base of the tests of the program's window: before each test a fresh window (fresh
// registry) pointed at the back-office, logged in, and taken as far as `Start` says; after each
// test the window goes.
class MainWindowTest : public BackOfficeTest {
    Q_OBJECT
public:
    enum class Start {
        Opening,    // the opening screen, the register's answer scripted
        MainWindow, // the register opened: the main window
        InvoiceEntry, // the main window with its VAT table, the requests so far forgotten
    };

protected:
    explicit MainWindowTest(Start start) : m_start(start) {}

    // Scripts the answers a test class needs before each window is built.
    virtual void scriptBackOffice() {}

    std::unique_ptr<MainWindow> m_main;

protected Q_SLOTS:
    void init();
    void cleanup();

private:
    Start m_start;
};
