#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QtGlobal>

// Records the console lines (Qt's messages) written while it lives, from any thread, and still
// passes them on to the console. One at a time.
class ConsoleRecorder {
public:
    ConsoleRecorder() {
        Q_ASSERT(!s_current);
        s_current = this;
        m_previous = qInstallMessageHandler(record);
    }
    ~ConsoleRecorder() {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    Q_DISABLE_COPY_MOVE(ConsoleRecorder)

    QStringList lines() const {
        QMutexLocker lock(&m_mutex);
        return m_lines;
    }
    void clear() {
        QMutexLocker lock(&m_mutex);
        m_lines.clear();
    }

private:
    static void record(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        {
            QMutexLocker lock(&s_current->m_mutex);
            s_current->m_lines.append(message);
        }
        s_current->m_previous(type, context, message);
    }

    static inline ConsoleRecorder* s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
    mutable QMutex m_mutex;
    QStringList m_lines;
};
