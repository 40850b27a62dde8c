#pragma once

#include <QDateTime>

#include <functional>

// The server's notion of "now": injected so that tests can move time instead of waiting.
using Clock = std::function<QDateTime()>;

inline Clock systemClock()
{
    return [] { return QDateTime::currentDateTime(); };
}
