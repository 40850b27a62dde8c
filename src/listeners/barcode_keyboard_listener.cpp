#include "listeners/barcode_keyboard_listener.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace {

// X11 key symbol of the right Shift key, the one Shift the scanner listener leaves out.
constexpr quint32 rightShiftKeySym = 0xffe2;

std::chrono::milliseconds monotonicNow() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

} // namespace

BarcodeKeyboardListener::BarcodeKeyboardListener(CodeHandler onCode, QObject* parent)
    : QObject(parent), m_onCode(std::move(onCode)), m_clock(monotonicNow) {
    // Removed by Qt when the listener is destroyed.
    QCoreApplication::instance()->installEventFilter(this);
}

bool BarcodeKeyboardListener::isListenedKey(const QKeyEvent& event) {
    const int key = event.key();
    // Qt gives the printable Latin-1 keys their character code; the keypad digits share the
    // codes of the digits (with the keypad modifier), so they are listened to as well.
    if (key >= Qt::Key_Space && key <= Qt::Key_ydiaeresis)
        return true;
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return true;
    return key == Qt::Key_Shift && event.nativeVirtualKey() != rightShiftKeySym;
}

QString BarcodeKeyboardListener::_characterOf(const QKeyEvent& event) {
    return event.key() == Qt::Key_Dollar ? terminator : event.text();
}

std::optional<QString> BarcodeKeyboardListener::_keyBoardCallback(const QKeyEvent& event) {
    if (!isListenedKey(event) || event.type() != QEvent::KeyRelease || event.isAutoRepeat())
        return std::nullopt;
    // The key-up hands over what the key typed when it went down.
    if (const auto typed = m_typedByHeldKey.constFind(event.nativeScanCode()); typed != m_typedByHeldKey.cend()) {
        QString character = *typed;
        m_typedByHeldKey.erase(typed);
        return character;
    }
    return _characterOf(event);
}

bool BarcodeKeyboardListener::_startsNewCode() const {
    return !m_lastScannedCharTime || m_clock() - *m_lastScannedCharTime > bufferDuration;
}

bool BarcodeKeyboardListener::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !watched->isWindowType())
        return false;
    const auto& keyEvent = static_cast<const QKeyEvent&>(*event);
    if (type == QEvent::KeyPress) {
        // The press reaches the focused input after this filter: its text is still untouched.
        if (isListenedKey(keyEvent) && !keyEvent.isAutoRepeat()) {
            m_inputRestorer.beforeKeyPress(_startsNewCode());
            m_typedByHeldKey.insert(keyEvent.nativeScanCode(), _characterOf(keyEvent));
        }
        return false;
    }
    if (const std::optional<QString> character = _keyBoardCallback(keyEvent))
        onKeyEvent(*character);
    return false;
}

void BarcodeKeyboardListener::onKeyEvent(const QString& character) {
    checkPendingCharCodesToClear();
    m_lastScannedCharTime = m_clock();
    if (character != terminator) {
        m_scannedChars.append(character);
        return;
    }
    const QString code = m_scannedChars.join(QString());
    resetScannedCharCodes();
    // A lone "$" is typing, not a scan: it stays where it was typed.
    if (!code.isEmpty())
        m_inputRestorer.restoreFocusedInput();
    m_onCode(code);
}

void BarcodeKeyboardListener::checkPendingCharCodesToClear() {
    if (m_lastScannedCharTime && m_clock() - *m_lastScannedCharTime > bufferDuration)
        resetScannedCharCodes();
}

void BarcodeKeyboardListener::resetScannedCharCodes() {
    m_scannedChars.clear();
    m_lastScannedCharTime.reset();
}
