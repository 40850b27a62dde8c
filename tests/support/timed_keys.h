#pragma once

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>
#include <QWindow>

#include <chrono>

// Keys as the window system delivers them, each event stamped with the time it was typed
// (QInputEvent::timestamp(), 0 for none), whenever the program gets to handle it: tests choose
// when keys were typed without waiting, and can deliver keys typed far apart in one burst.
namespace TimedKeys {

// A key and the text it types, as QTest makes them.
struct Key {
    Qt::Key key;
    QString text;

    Key(Qt::Key key) : key(key) { // NOLINT(google-explicit-constructor): a key is a Key
        if (const char ascii = QTest::keyToAscii(key))
            text = QChar::fromLatin1(ascii);
    }
    Key(char ascii) : key(QTest::asciiToKey(ascii)), text(QChar::fromLatin1(ascii)) {} // NOLINT
};

// A press stamped `at`; it goes through the shortcut map first, as a real one does.
inline void press(QWindow* window, const Key& key, std::chrono::milliseconds at,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const auto timestamp = static_cast<ulong>(at.count());
    if (qt_sendShortcutOverrideEvent(window, timestamp, key.key, modifiers, key.text))
        return;
    QKeyEvent event(QEvent::KeyPress, key.key, modifiers, key.text);
    event.setTimestamp(timestamp);
    QCoreApplication::sendEvent(window, &event);
    QCoreApplication::processEvents();
}

inline void release(QWindow* window, const Key& key, std::chrono::milliseconds at,
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent event(QEvent::KeyRelease, key.key, modifiers, key.text);
    event.setTimestamp(static_cast<ulong>(at.count()));
    QCoreApplication::sendEvent(window, &event);
    QCoreApplication::processEvents();
}

// A press and, unless the press closed the window, a release, both stamped `at`.
inline void click(QWindow* window, const Key& key, std::chrono::milliseconds at,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QPointer<QWindow> target(window);
    press(window, key, at, modifiers);
    if (target)
        release(window, key, at, modifiers);
}

// One click per character (ASCII only), the first `step` after `at`, each `step` after the one
// before; `at` ends on the last.
inline void type(QWindow* window, const QString& text, std::chrono::milliseconds& at, std::chrono::milliseconds step) {
    for (const QChar character : text) {
        at += step;
        click(window, character.toLatin1(), at);
    }
}

} // namespace TimedKeys
