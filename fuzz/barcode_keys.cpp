// The barcode listener on any sequence of key presses and releases sent to a window whose text
// input has the focus. Each step takes three bytes: the event's kind (press or release,
// auto-repeat, Shift held), the key, and the scan code with the time since the previous step
// (up to 7.75 s, so that the five-second pause is crossed too).
#include "listeners/barcode_keyboard_listener.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWindow>

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace {

QLineEdit& focusedInput() {
    static int argc = 1;
    static char name[] = "barcode_keys";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Both live until the process ends: destroyed at exit, after Qt's own globals, they crash.
    static auto* application = new QApplication(argc, argv);
    static auto* input = new QLineEdit;
    if (!input->isVisible()) {
        input->show();
        QApplication::setActiveWindow(input);
        input->setFocus();
    }
    Q_UNUSED(application);
    return *input;
}

struct Key {
    int key;
    QString text;
    quint32 virtualKey = 0;
};

Key keyOf(std::uint8_t byte, std::uint8_t extra) {
    if (byte < 0xe0) {
        const QChar character(char16_t(0x20 + byte));
        return {character.toUpper().unicode(), QString(character)};
    }
    if (byte < 0xf0)
        return {Qt::Key_Dollar, QStringLiteral("$")};
    if (byte < 0xf8)
        return {Qt::Key_Shift, QString(), (extra & 1) ? 0xffe2u : 0xffe1u}; // right or left Shift
    if (byte < 0xfc)
        return {Qt::Key_Return, QStringLiteral("\r")};
    return {Qt::Key_F1, QString()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QLineEdit& input = focusedInput();
    input.setText(QStringLiteral("avant"));
    std::chrono::milliseconds now{0};
    BarcodeKeyboardListener listener([](const QString&) {});
    listener.setClock([&now] { return now; });
    QWindow* window = input.windowHandle();
    for (std::size_t at = 0; at + 3 <= size; at += 3) {
        const std::uint8_t kind = data[at];
        const std::uint8_t extra = data[at + 2];
        now += std::chrono::milliseconds((extra >> 3) * 250);
        const Key key = keyOf(data[at + 1], extra);
        const QEvent::Type type = (kind & 1) ? QEvent::KeyPress : QEvent::KeyRelease;
        const Qt::KeyboardModifiers modifiers = (kind & 4) ? Qt::ShiftModifier : Qt::NoModifier;
        QKeyEvent event(type, key.key, modifiers, extra & 7, key.virtualKey, 0, key.text, (kind & 2) != 0);
        QCoreApplication::sendEvent(window, &event);
    }
    return 0;
}
