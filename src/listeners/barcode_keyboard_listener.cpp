#include "listeners/barcode_keyboard_listener.h"

#include "core/env.h"

#include <QCoreApplication>
#include <QDebug>
#include <QKeyEvent>

#include <algorithm>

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

std::chrono::milliseconds BarcodeKeyboardListener::configuredKeyGap(const Env& env) {
    const std::optional<QString> setting = env.value(keyGapSetting);
    if (!setting)
        return defaultKeyGap;
    bool isNumber = false;
    const int milliseconds = setting->toInt(&isNumber);
    if (isNumber && milliseconds > 0)
        return std::chrono::milliseconds(milliseconds);
    qWarning().noquote() << keyGapSetting << "n'est pas un nombre de millisecondes positif :" << *setting
                         << "; le lecteur de codes-barres garde" << defaultKeyGap.count() << "ms";
    return defaultKeyGap;
}

bool BarcodeKeyboardListener::isListenedKey(const QKeyEvent& event) {
    const int key = event.key();
    // Alt with a key is a command (the menu bar's), which a scanner never sends. AltGr, which
    // some systems report as Ctrl+Alt, types characters and stays in.
    const Qt::KeyboardModifiers commandKeys = Qt::AltModifier | Qt::ControlModifier;
    if ((event.modifiers() & commandKeys) == Qt::AltModifier)
        return false;
    // The keypad's keys share their codes with the main keyboard's (with the keypad modifier):
    // of them only the digits can be part of a code.
    if (event.modifiers().testFlag(Qt::KeypadModifier))
        return key >= Qt::Key_0 && key <= Qt::Key_9;
    // Qt gives the printable Latin-1 keys their character code.
    if (key >= Qt::Key_Space && key <= Qt::Key_ydiaeresis)
        return true;
    if (key == Qt::Key_Return)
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

std::chrono::milliseconds BarcodeKeyboardListener::_timeOf(const QKeyEvent& event) const {
    if (event.timestamp() != 0)
        return std::chrono::milliseconds(event.timestamp());
    const std::chrono::milliseconds now = m_clock();
    return m_lastKeyTime ? m_lastKeyTime->happened + (now - m_lastKeyTime->handled) : now;
}

bool BarcodeKeyboardListener::_pausedSinceLastKey(std::chrono::milliseconds time) const {
    if (!m_lastKeyTime)
        return false;
    const std::chrono::milliseconds gap = time - m_lastKeyTime->happened;
    // A time before the key before's is another time line (X11's clock wraps after 49 days;
    // stamped keys after made-up ones): nothing says the keys were close.
    return gap < std::chrono::milliseconds::zero() || gap > std::min(m_keyGap, bufferDuration);
}

void BarcodeKeyboardListener::_noteKeyTime(std::chrono::milliseconds time) {
    m_lastKeyTime = KeyTime{time, m_clock()};
}

bool BarcodeKeyboardListener::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !watched->isWindowType())
        return false;
    const auto& keyEvent = static_cast<const QKeyEvent&>(*event);
    if (type == QEvent::KeyPress) {
        if (isListenedKey(keyEvent) && !keyEvent.isAutoRepeat())
            _onKeyPress(keyEvent);
        return false;
    }
    if (const std::optional<QString> character = _keyBoardCallback(keyEvent))
        onKeyEvent(*character, _timeOf(keyEvent));
    return false;
}

void BarcodeKeyboardListener::_onKeyPress(const QKeyEvent& event) {
    const std::chrono::milliseconds pressedAt = _timeOf(event);
    const bool startsRun = !m_inRun || _pausedSinceLastKey(pressedAt);
    if (startsRun) {
        m_scannedChars.clear();
        m_inRun = true;
    }
    // The press reaches the focused input after this filter: its text is still untouched.
    m_inputRestorer.beforeKeyPress(startsRun);
    _noteKeyTime(pressedAt);
    m_typedByHeldKey.insert(event.nativeScanCode(), _characterOf(event));
}

void BarcodeKeyboardListener::onKeyEvent(const QString& character, std::chrono::milliseconds releasedAt) {
    // A key released late was held down by hand, or came after a pause: no scan goes on. The
    // release does not count as a key's time: the gap that tells a scanner from a hand is the
    // one between two presses. Measured from the release, a hand typing 60 ms apart, each key
    // held 30 ms, left 30 ms between keys and read as a scanner.
    if (_pausedSinceLastKey(releasedAt))
        resetScannedCharCodes();
    if (character == terminator)
        _handOver();
    else if (m_inRun)
        m_scannedChars.append(character);
}

void BarcodeKeyboardListener::_handOver() {
    const QString code = m_scannedChars.join(QString());
    resetScannedCharCodes();
    // A "$" with nothing before it at scanner speed is typing, not a scan: it stays where it
    // was typed, and the empty code is ignored.
    if (!code.isEmpty())
        m_inputRestorer.restoreFocusedInput();
    m_onCode(code);
}

void BarcodeKeyboardListener::resetScannedCharCodes() {
    m_scannedChars.clear();
    m_inRun = false;
}
