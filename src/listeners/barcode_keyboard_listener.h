#pragma once

#include "listeners/scanned_input_restorer.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

class Env;
class QKeyEvent;

// Reads the barcode scanner, which types like a keyboard: the code's characters, then "$".
// Watches every key of the application without taking any away and hands over, as one code,
// the characters of a run of keys that came at scanner speed and ended with "$".
//
// A wedge scanner sends a key every few milliseconds; a hand on the keyboard needs far more
// between two keys, and holds each key longer than that. So a key pressed more than the key
// gap (a setting, 50 ms by default) after the key before starts a new run, and a key released
// more than the key gap after the key before (a key held down, by hand) ends the run it was
// in: what was typed by hand, before a scan or elsewhere, is never glued to a code, and a "$"
// typed by hand is ordinary text. Whatever the key gap, a pause over five seconds also starts
// a new run.
//
// Every gap is measured between the times the keys were pressed and released, as the window
// system stamped them on the events, not when the program handles them: a program that handles
// keys late (a long paint, a busy machine, an assistive technology asking questions) gets keys
// typed far apart in a burst, and would take hand-typed text ending in "$" for a scan. Only an
// event without a time stamp (0, from code that made it up) is timed by the program's clock.
//
// Each physical key is counted once: an application event filter sees a key event once per
// receiver along its way (window, focus widget, its parents), so only the window's copy is read.
//
// The characters also reach the input that has the focus, as typed. When a code of at least
// one character completes, that input gets back the text it had before the run's first key,
// so a scan never changes a cell it was typed into.
class BarcodeKeyboardListener final : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<std::chrono::milliseconds()>;
    using CodeHandler = std::function<void(const QString& code)>;

    static constexpr std::chrono::milliseconds bufferDuration{5000};
    static constexpr std::chrono::milliseconds defaultKeyGap{50};
    static inline const QString terminator = QStringLiteral("$");
    // The .env entry that sets the key gap, in whole milliseconds.
    static inline const QString keyGapSetting = QStringLiteral("BARCODE_SCANNER_KEY_GAP_MS");

    explicit BarcodeKeyboardListener(CodeHandler onCode, QObject* parent = nullptr);

    // The program's clock, for key events that carry no time stamp (a monotonic clock unless
    // replaced, for tests).
    void setClock(Clock clock) { m_clock = std::move(clock); }
    void setKeyGap(std::chrono::milliseconds keyGap) { m_keyGap = keyGap; }
    std::chrono::milliseconds keyGap() const { return m_keyGap; }
    // The key gap of the .env file; the default when it is not set or is not a positive
    // number of milliseconds (said on the console).
    static std::chrono::milliseconds configuredKeyGap(const Env& env);

    // The printable Latin-1 keys, the ten keypad digits (no other keypad key), Return and the
    // left Shift; none with Alt alone.
    static bool isListenedKey(const QKeyEvent& event);

    // The characters of the run in progress.
    const QStringList& scannedChars() const { return m_scannedChars; }

    // One character, in the order the keys were released, with the time of its release: it
    // ends the run when its key came late, joins it otherwise, and "$" hands the run over.
    void onKeyEvent(const QString& character, std::chrono::milliseconds releasedAt);
    void resetScannedCharCodes();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The character of a key-up of a listened key; absent for every other event.
    std::optional<QString> _keyBoardCallback(const QKeyEvent& event);
    // The character a key event stands for: "$" for the "$" key, else the platform's text.
    static QString _characterOf(const QKeyEvent& event);
    // When a key event happened: its time stamp, or for an event without one the time of the
    // key before moved on by the program's clock since that key, so that all times of a run
    // are on one time line.
    std::chrono::milliseconds _timeOf(const QKeyEvent& event) const;
    // Whether a key at `time` comes too late after the key before to belong to its run.
    bool _pausedSinceLastKey(std::chrono::milliseconds time) const;
    void _noteKeyTime(std::chrono::milliseconds time);
    void _onKeyPress(const QKeyEvent& event);
    void _handOver();

    CodeHandler m_onCode;
    Clock m_clock;
    std::chrono::milliseconds m_keyGap = defaultKeyGap;
    // The characters of the run in progress; the run ends with a "$" or a key that came late.
    QStringList m_scannedChars;
    bool m_inRun = false;
    // When the last listened key went down or up, and the program's clock when it was handled.
    struct KeyTime {
        std::chrono::milliseconds happened;
        std::chrono::milliseconds handled;
    };
    std::optional<KeyTime> m_lastKeyTime;
    ScannedInputRestorer m_inputRestorer;
    // What each key held down typed, by its scan code. X11 names a key-up after the modifiers
    // held at that moment: a scanner that lets Shift go before the "4" of its "$" would
    // otherwise send a "4" where "$" was typed, and the code would never end.
    QHash<quint32, QString> m_typedByHeldKey;
};
