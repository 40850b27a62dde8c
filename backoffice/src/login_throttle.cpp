/*
 * Slows down repeated failed logins for each pair of username and address. The caller asks
 * secondsToWait before an attempt and reports the outcome through failed or succeeded; success
 * forgets the pair.
 */
#include "login_throttle.h"

#include <algorithm>

namespace {

constexpr qsizetype mostPairsKept = 10000;

}  // namespace

LoginThrottle::LoginThrottle(Clock clock) : m_clock(std::move(clock)) {}

QString LoginThrottle::key(const QString &username, const QHostAddress &address)
{
    return address.toString() + QLatin1Char('\n') + username;
}

qint64 LoginThrottle::secondsToWait(const QString &username, const QHostAddress &address) const
{
    const auto found = m_failures.constFind(key(username, address));
    if (found == m_failures.constEnd() || !found->nextAttempt.isValid())
        return 0;
    const qint64 milliseconds = m_clock().msecsTo(found->nextAttempt);
    // Rounded up, so 1 ms left gives 1 second and not 0, which would mean no wait.
    return milliseconds > 0 ? (milliseconds + 999) / 1000 : 0;
}

void LoginThrottle::failed(const QString &username, const QHostAddress &address)
{
    const QString pair = key(username, address);
    // Done before taking the reference below, as erasing entries could invalidate it.
    if (!m_failures.contains(pair) && m_failures.size() >= mostPairsKept)
        makeRoom();
    Failures &failures = m_failures[pair];
    ++failures.count;
    if (failures.count < freeFailures)
        return;
    // The wait is 1 second when the count reaches freeFailures, then 2, 4 and so on up to
    // longestWaitSeconds. The limit of 16 keeps the shift in range.
    const int doublings = std::min(failures.count - freeFailures, 16);
    failures.nextAttempt = m_clock().addSecs(std::min(qint64(1) << doublings, longestWaitSeconds));
}

void LoginThrottle::succeeded(const QString &username, const QHostAddress &address)
{
    m_failures.remove(key(username, address));
}

void LoginThrottle::makeRoom()
{
    const QDateTime now = m_clock();
    m_failures.removeIf([&now](const auto &entry) {
        return !entry.value().nextAttempt.isValid() || entry.value().nextAttempt <= now;
    });
    if (m_failures.size() < mostPairsKept)
        return;
    // Reached when every pair is still waiting; the one nearest its end goes.
    const auto soonest = std::min_element(m_failures.begin(), m_failures.end(), [](const Failures &a, const Failures &b) {
        return a.nextAttempt < b.nextAttempt;
    });
    m_failures.erase(soonest);
}
