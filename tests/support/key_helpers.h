#pragma once

#include <QString>
#include <QTest>
#include <QWidget>
#include <QWindow>

// Real key presses sent to a widget's window, as the keyboard would: the window's filters see
// them first, then the focused widget.
namespace KeyHelpers {

inline QWindow* windowOf(const QWidget& widget) { return widget.window()->windowHandle(); }

// One press and release per character; ASCII text only.
inline void typeText(const QWidget& widget, const QString& text) {
    for (const QChar character : text)
        QTest::keyClick(windowOf(widget), character.toLatin1());
}

inline void press(const QWidget& widget, Qt::Key key) { QTest::keyClick(windowOf(widget), key); }

} // namespace KeyHelpers
