#pragma once

#include "clock.h"

#include <QDateTime>
#include <QHash>
#include <QHostAddress>
#include <QString>

// Slows down password guessing. After `freeFailures` failed logins in a row for one user name
// from one address, that pair must wait before its next attempt: one second, then twice as long
// after each further failure, up to five minutes. An attempt made while waiting is refused at
// once, without computing the password's digest and without lengthening the wait: a storm of
// wrong passwords then costs the server almost nothing, and neither delays nor locks out the
// other cashiers (other user names, or the same name from another address).
class LoginThrottle
{
public:
    static constexpr int freeFailures = 5;
    static constexpr qint64 longestWaitSeconds = 300;

    explicit LoginThrottle(Clock clock);

    // Whole seconds (rounded up) before this pair may try again; 0 when it may now.
    qint64 secondsToWait(const QString &username, const QHostAddress &address) const;
    void failed(const QString &username, const QHostAddress &address);
    void succeeded(const QString &username, const QHostAddress &address);

private:
    struct Failures
    {
        int count = 0;
        QDateTime nextAttempt;
    };

    static QString key(const QString &username, const QHostAddress &address);
    // Keeps the table bounded whatever the number of names tried: forgets the pairs that may
    // try again at once, then, if still full, the one whose wait ends first.
    void makeRoom();

    Clock m_clock;
    QHash<QString, Failures> m_failures;
};
