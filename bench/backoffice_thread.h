#pragma once

#include "support/fake_back_office.h"

#include <QObject>
#include <QThread>

#include <functional>
#include <memory>

// The fake back-office in a thread of its own, so that its work is not counted in the UI
// thread's CPU time.
class BackOfficeThread {
public:
    BackOfficeThread() {
        m_thread.start();
        m_anchor = new QObject;
        m_anchor->moveToThread(&m_thread);
        inThread([this] { m_backOffice = std::make_unique<FakeBackOffice>(); });
    }
    ~BackOfficeThread() {
        inThread([this] {
            m_backOffice.reset();
            delete m_anchor;
        });
        m_thread.quit();
        m_thread.wait();
    }
    FakeBackOffice& operator*() { return *m_backOffice; }

private:
    void inThread(const std::function<void()>& work) {
        QMetaObject::invokeMethod(m_anchor, work, Qt::BlockingQueuedConnection);
    }

    QThread m_thread;
    QObject* m_anchor = nullptr;
    std::unique_ptr<FakeBackOffice> m_backOffice;
};
