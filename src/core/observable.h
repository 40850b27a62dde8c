#pragma once

#include <QObject>

// Base of every observable controller: one signal, "something changed".
// Views connect to it and recompute the value they follow.
class Observable : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void notifyListeners() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();
};
