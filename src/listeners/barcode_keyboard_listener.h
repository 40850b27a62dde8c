#pragma once

#include "listeners/scanned_input_restorer.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

class QKeyEvent;

// Reads the barcode scanner, which types like a keyboard: the code's characters, then "$".
// Watches every key of the application without taking any away, collects the character of
// each key-up of a listened key, and hands the characters gathered before a "$" over as one
// code. A pause of more than five seconds between two characters discards what was gathered.
//
// Each physical key is counted once: an application event filter sees a key event once per
// receiver along its way (window, focus widget, its parents), so only the window's copy is read.
//
// The characters also reach the input that has the focus, as typed. When a non-empty code
// completes, that input gets back the text it had before the code's first character, so a
// scan never changes a cell it was typed into.
class BarcodeKeyboardListener : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<std::chrono::milliseconds()>;
    using CodeHandler = std::function<void(const QString& code)>;

    static constexpr std::chrono::milliseconds bufferDuration{5000};
    static inline const QString terminator = QStringLiteral("$");

    explicit BarcodeKeyboardListener(CodeHandler onCode, QObject* parent = nullptr);

    // Where "now" comes from (a monotonic clock unless replaced, for tests).
    void setClock(Clock clock) { m_clock = std::move(clock); }

    // The printable Latin-1 keys (the keypad digits among them), Enter and the left Shift.
    static bool isListenedKey(const QKeyEvent& event);

    const QStringList& scannedChars() const { return m_scannedChars; }

    // One character, in the order the keys were released.
    void onKeyEvent(const QString& character);
    // Forgets what was gathered when the last character is more than five seconds old.
    void checkPendingCharCodesToClear();
    void resetScannedCharCodes();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The character of a key-up of a listened key; absent for every other event.
    std::optional<QString> _keyBoardCallback(const QKeyEvent& event);
    // The character a key event stands for: "$" for the "$" key, else the platform's text.
    static QString _characterOf(const QKeyEvent& event);
    // Whether a character arriving now would start a new code.
    bool _startsNewCode() const;

    CodeHandler m_onCode;
    Clock m_clock;
    QStringList m_scannedChars;
    std::optional<std::chrono::milliseconds> m_lastScannedCharTime;
    ScannedInputRestorer m_inputRestorer;
    // What each key held down typed, by its scan code. X11 names a key-up after the modifiers
    // held at that moment: a scanner that lets Shift go before the "4" of its "$" would
    // otherwise send a "4" where "$" was typed, and the code would never end.
    QHash<quint32, QString> m_typedByHeldKey;
};
