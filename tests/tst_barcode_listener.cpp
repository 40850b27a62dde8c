#include "core/env.h"
#include "listeners/barcode_keyboard_listener.h"
#include "support/key_helpers.h"
#include "support/test_main.h"
#include "support/timed_keys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace std::chrono_literals;

// How the keys typed reach the listener.
enum class Delivery {
    // Each key stamped with the time it was typed, and handled at once.
    OnTime,
    // Each key stamped with the time it was typed, all handled in one burst after a stall: the
    // program's clock stands still while they come.
    InABurst,
    // Keys without a time stamp, handled as they are typed: only the program's clock tells.
    WithoutTimestamps,
};
Q_DECLARE_METATYPE(Delivery)

// A window with a prefilled single-line and multi-line input, a listener whose program clock
// the test moves by hand, and every code it hands over. `now` is when the next key is typed.
struct ListenerFixture {
    QWidget window;
    QLineEdit* quantity = new QLineEdit(QStringLiteral("1"));
    QPlainTextEdit* comment = new QPlainTextEdit(QStringLiteral("Livrer"));
    std::chrono::milliseconds now{1'000'000};
    Delivery delivery = Delivery::OnTime;
    QStringList codes;
    BarcodeKeyboardListener listener{[this](const QString& code) { codes << code; }};

    ListenerFixture() {
        // Nested on purpose: a key passes through several receivers on its way up.
        auto* inner = new QWidget;
        auto* innerLayout = new QVBoxLayout(inner);
        innerLayout->addWidget(quantity);
        innerLayout->addWidget(comment);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(inner);
        const std::chrono::milliseconds stalledAt = now;
        listener.setClock([this, stalledAt] { return delivery == Delivery::InABurst ? stalledAt : now; });
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    void focus(QWidget* input) {
        input->setFocus();
        QTRY_VERIFY(input->hasFocus());
    }
    // What the next key event carries as its time stamp.
    std::chrono::milliseconds stamp() const {
        return delivery == Delivery::WithoutTimestamps ? std::chrono::milliseconds::zero() : now;
    }
    // One key click per character, `step` apart.
    void type(const QString& text, std::chrono::milliseconds step = 4ms, std::chrono::milliseconds held = 0ms) {
        for (const QChar character : text) {
            now += step - held;
            TimedKeys::press(window.windowHandle(), character.toLatin1(), stamp());
            now += held;
            TimedKeys::release(window.windowHandle(), character.toLatin1(), stamp());
        }
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        now += 4ms;
        TimedKeys::click(window.windowHandle(), key, stamp(), modifiers);
    }
};

class TestBarcodeListener : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void scanIsHandedOverOnceAndLeavesTheFocusedInputAsItWas() {
        ListenerFixture fixture;
        fixture.focus(fixture.quantity);
        fixture.type(QStringLiteral("3760123456789$"));
        QCOMPARE(fixture.codes, QStringList{QStringLiteral("3760123456789")});
        QCOMPARE(fixture.quantity->text(), QStringLiteral("1"));
        QVERIFY(fixture.listener.scannedChars().isEmpty());
    }

    void scanIntoMultiLineInputLeavesItsText() {
        ListenerFixture fixture;
        fixture.focus(fixture.comment);
        fixture.comment->moveCursor(QTextCursor::End);
        fixture.type(QStringLiteral("42$"));
        QCOMPARE(fixture.codes, QStringList{QStringLiteral("42")});
        QCOMPARE(fixture.comment->toPlainText(), QStringLiteral("Livrer"));
    }

    // Keys typed by hand are further apart than the key gap: each one starts a run of its own.
    void handTypedTextWithoutTerminatorIsUntouched() {
        ListenerFixture fixture;
        fixture.focus(fixture.quantity);
        fixture.quantity->selectAll();
        fixture.type(QStringLiteral("12"), 300ms);
        QVERIFY(fixture.codes.isEmpty());
        QCOMPARE(fixture.quantity->text(), QStringLiteral("12"));
        QCOMPARE(fixture.listener.scannedChars(), QStringList{QStringLiteral("2")});
    }

    void loneTerminatorHandsOverAnEmptyCodeAndStaysTyped() {
        ListenerFixture fixture;
        fixture.focus(fixture.quantity);
        fixture.quantity->clear();
        fixture.type(QStringLiteral("$"));
        QCOMPARE(fixture.codes, QStringList{QString()});
        QCOMPARE(fixture.quantity->text(), QStringLiteral("$"));
    }

    void pauseOverFiveSecondsDiscardsEarlierCharacters_data() {
        QTest::addColumn<std::chrono::milliseconds>("pause");
        QTest::addColumn<QString>("code");
        QTest::newRow("6 s") << std::chrono::milliseconds(6s) << QStringLiteral("4");
        QTest::newRow("5 s exactly") << std::chrono::milliseconds(5s) << QStringLiteral("1234");
        QTest::newRow("5.001 s") << 5001ms << QStringLiteral("4");
    }
    void pauseOverFiveSecondsDiscardsEarlierCharacters() {
        QFETCH(std::chrono::milliseconds, pause);
        QFETCH(QString, code);
        ListenerFixture fixture;
        // A key gap longer than the pause leaves the five-second limit alone to decide.
        fixture.listener.setKeyGap(1h);
        fixture.focus(fixture.quantity);
        fixture.type(QStringLiteral("123"));
        fixture.now += pause;
        fixture.type(QStringLiteral("4$"), 0ms);
        QCOMPARE(fixture.codes, QStringList{code});
    }

    void keypadDigitsAreCollectedOtherKeysAreNot() {
        ListenerFixture fixture;
        fixture.focus(fixture.quantity);
        fixture.key(Qt::Key_3, Qt::KeypadModifier);
        fixture.key(Qt::Key_F5);
        fixture.key(Qt::Key_Left);
        fixture.key(Qt::Key_Control);
        fixture.key(Qt::Key_7, Qt::KeypadModifier);
        fixture.key(Qt::Key_F12);
        fixture.type(QStringLiteral("A$"));
        QCOMPARE(fixture.codes, QStringList{QStringLiteral("37A")});
    }

    void enterIsCollectedLikeAnyCharacter() {
        ListenerFixture fixture;
        fixture.focus(fixture.quantity);
        fixture.type(QStringLiteral("1"));
        fixture.key(Qt::Key_Return);
        fixture.type(QStringLiteral("2$"));
        QCOMPARE(fixture.codes, QStringList{QStringLiteral("1\r2")});
    }

    void pressesAloneCollectNothing() {
        ListenerFixture fixture;
        fixture.focus(fixture.quantity);
        QTest::keyPress(fixture.window.windowHandle(), '5');
        QTest::keyPress(fixture.window.windowHandle(), '$');
        QVERIFY(fixture.codes.isEmpty());
        QVERIFY(fixture.listener.scannedChars().isEmpty());
    }

    // Key events as X11 delivers them, each with its key's scan code.
    void scannerKeyOrders_data() {
        QTest::addColumn<bool>("shiftLetGoFirst");
        QTest::newRow("Shift released after the 4") << false;
        QTest::newRow("Shift released before the 4") << true;
    }
    void scannerKeyOrders() {
        QFETCH(bool, shiftLetGoFirst);
        ListenerFixture fixture;
        fixture.focus(fixture.quantity);
        QWindow* window = fixture.window.windowHandle();
        const auto send = [window](QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers,
                                   const QString& text, quint32 scanCode) {
            QKeyEvent event(type, key, modifiers, scanCode, 0, 0, text);
            QCoreApplication::sendEvent(window, &event);
        };
        constexpr quint32 shiftScanCode = 50;
        constexpr quint32 fourScanCode = 13;
        const QString digits = QStringLiteral("42");
        for (int index = 0; index < digits.size(); ++index) {
            const quint32 scanCode = 20 + index;
            const auto key = Qt::Key(digits[index].unicode());
            send(QEvent::KeyPress, key, Qt::NoModifier, digits.mid(index, 1), scanCode);
            send(QEvent::KeyRelease, key, Qt::NoModifier, digits.mid(index, 1), scanCode);
        }
        send(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, QString(), shiftScanCode);
        send(QEvent::KeyPress, Qt::Key_Dollar, Qt::ShiftModifier, QStringLiteral("$"), fourScanCode);
        if (shiftLetGoFirst) {
            send(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier, QString(), shiftScanCode);
            send(QEvent::KeyRelease, Qt::Key_4, Qt::NoModifier, QStringLiteral("4"), fourScanCode);
        } else {
            send(QEvent::KeyRelease, Qt::Key_Dollar, Qt::ShiftModifier, QStringLiteral("$"), fourScanCode);
            send(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier, QString(), shiftScanCode);
        }
        QCOMPARE(fixture.codes, QStringList{digits});
    }

    void twoScansInARowAreTwoCodes() {
        ListenerFixture fixture;
        fixture.focus(fixture.quantity);
        fixture.type(QStringLiteral("111$222$"));
        QCOMPARE(fixture.codes, (QStringList{QStringLiteral("111"), QStringLiteral("222")}));
        QCOMPARE(fixture.quantity->text(), QStringLiteral("1"));
    }

    // A scanner sends its keys a few milliseconds apart, always within the key gap.
    void scansAtScannerSpeed_data() {
        QTest::addColumn<QString>("scanned");
        QTest::addColumn<std::chrono::milliseconds>("step");
        QTest::newRow("14 keys, 4 ms apart") << QStringLiteral("37600010000780") << 4ms;
        QTest::newRow("13 keys, 30 ms apart") << QStringLiteral("3760001000078") << 30ms;
        QTest::newRow("13 keys, 50 ms apart") << QStringLiteral("3760001000078") << 50ms;
    }
    void scansAtScannerSpeed() {
        QFETCH(QString, scanned);
        QFETCH(std::chrono::milliseconds, step);
        ListenerFixture fixture;
        fixture.focus(fixture.quantity);
        fixture.now += 1s;
        fixture.type(scanned + fixture.listener.terminator, step);
        QCOMPARE(fixture.codes, QStringList{scanned});
        QCOMPARE(fixture.quantity->text(), QStringLiteral("1"));
    }

    // What was typed by hand just before a scan (a client code, a quantity) stays out of the
    // code and stays typed.
    void handTypingBeforeAScanIsNotPartOfTheCode_data() {
        QTest::addColumn<std::chrono::milliseconds>("handStep");
        QTest::newRow("typed 51 ms apart") << 51ms;
        QTest::newRow("typed 150 ms apart") << 150ms;
        QTest::newRow("typed 4 s apart") << std::chrono::milliseconds(4s);
    }
    void handTypingBeforeAScanIsNotPartOfTheCode() {
        QFETCH(std::chrono::milliseconds, handStep);
        ListenerFixture fixture;
        fixture.focus(fixture.quantity);
        fixture.quantity->clear();
        fixture.type(QStringLiteral("A0001"), handStep);
        fixture.now += handStep;
        fixture.type(QStringLiteral("3760001000078$"));
        QCOMPARE(fixture.codes, QStringList{QStringLiteral("3760001000078")});
        QCOMPARE(fixture.quantity->text(), QStringLiteral("A0001"));
    }

    // A "$" typed by hand is text: nothing typed before it is taken back.
    void handTypedDollarStaysInTheText() {
        ListenerFixture fixture;
        fixture.focus(fixture.comment);
        fixture.comment->clear();
        fixture.type(QStringLiteral("Remise de 5$ sur la commande"), 120ms);
        QCOMPARE(fixture.comment->toPlainText(), QStringLiteral("Remise de 5$ sur la commande"));
        QCOMPARE(fixture.codes, QStringList{QString()});
    }

    // What tells a scan from a hand is when the keys were typed, however late the program
    // handles them: hand typing stays text and a scan is one code, on time or in a burst, and
    // by the program's clock for keys that carry no time stamp.
    void theTimeKeysWereTypedDecides_data() {
        QTest::addColumn<Delivery>("delivery");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<std::chrono::milliseconds>("step");
        QTest::addColumn<std::chrono::milliseconds>("held");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("comment");
        const QString handTyped = QStringLiteral("Remise de 5$ ok");
        const QString scanned = QStringLiteral("3760001000078");
        const std::pair<const char*, Delivery> deliveries[] = {
            {"on time", Delivery::OnTime},
            {"in a burst", Delivery::InABurst},
            {"without time stamps", Delivery::WithoutTimestamps},
        };
        for (const auto& [name, delivery] : deliveries) {
            QTest::addRow("typed by hand 120 ms apart, %s", name)
                << delivery << handTyped << 120ms << 0ms << QStringList{QString()} << handTyped;
            // Each key held: less than the key gap is left between a release and the next press.
            QTest::addRow("typed by hand 61 ms apart, each key held 31 ms, %s", name)
                << delivery << handTyped << 61ms << 31ms << QStringList{QString()} << handTyped;
            QTest::addRow("typed by hand 120 ms apart, each key held 90 ms, %s", name)
                << delivery << handTyped << 120ms << 90ms << QStringList{QString()} << handTyped;
            QTest::addRow("scanned 4 ms apart, %s", name)
                << delivery << scanned + BarcodeKeyboardListener::terminator << 4ms << 0ms << QStringList{scanned} << QString();
            QTest::addRow("scanned 4 ms apart, each key held 2 ms, %s", name)
                << delivery << scanned + BarcodeKeyboardListener::terminator << 4ms << 2ms << QStringList{scanned} << QString();
        }
    }
    void theTimeKeysWereTypedDecides() {
        QFETCH(Delivery, delivery);
        QFETCH(QString, typed);
        QFETCH(std::chrono::milliseconds, step);
        QFETCH(std::chrono::milliseconds, held);
        QFETCH(QStringList, codes);
        QFETCH(QString, comment);
        ListenerFixture fixture;
        fixture.delivery = delivery;
        fixture.focus(fixture.comment);
        fixture.comment->clear();
        fixture.now += 1s;
        fixture.type(typed, step, held);
        QCOMPARE(fixture.codes, codes);
        QCOMPARE(fixture.comment->toPlainText(), comment);
    }

    // A key held down longer than the key gap is a hand on the keyboard, even when the next
    // key follows at once: the run it was in is no scan.
    void aKeyHeldDownEndsTheRun() {
        ListenerFixture fixture;
        fixture.focus(fixture.quantity);
        fixture.quantity->clear();
        fixture.type(QStringLiteral("12"));
        fixture.now += 4ms;
        TimedKeys::press(fixture.window.windowHandle(), Qt::Key_5, fixture.now);
        fixture.now += 120ms;
        TimedKeys::release(fixture.window.windowHandle(), Qt::Key_5, fixture.now);
        fixture.type(QStringLiteral("$"));
        QCOMPARE(fixture.codes, QStringList{QString()});
        QCOMPARE(fixture.quantity->text(), QStringLiteral("125$"));
    }

    // Of the keypad only the digits join a code; its operators, point and Enter do not.
    void keypadKeysOtherThanDigitsStayOut_data() {
        QTest::addColumn<Qt::Key>("keypadKey");
        QTest::newRow("+") << Qt::Key_Plus;
        QTest::newRow("-") << Qt::Key_Minus;
        QTest::newRow("*") << Qt::Key_Asterisk;
        QTest::newRow("/") << Qt::Key_Slash;
        QTest::newRow(".") << Qt::Key_Period;
        QTest::newRow("Enter") << Qt::Key_Enter;
    }
    void keypadKeysOtherThanDigitsStayOut() {
        QFETCH(Qt::Key, keypadKey);
        ListenerFixture fixture;
        fixture.focus(fixture.quantity);
        fixture.key(keypadKey, Qt::KeypadModifier);
        fixture.key(Qt::Key_4, Qt::KeypadModifier);
        fixture.type(QStringLiteral("2$"));
        QCOMPARE(fixture.codes, QStringList{QStringLiteral("42")});
    }

    // Alt with a letter opens a menu, which a scanner never does: it joins no code. AltGr,
    // reported by some systems as Ctrl+Alt, types characters that do.
    void altWithALetterStaysOut_data() {
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("Alt") << Qt::KeyboardModifiers(Qt::AltModifier) << QStringList{QStringLiteral("42")};
        QTest::newRow("Ctrl+Alt (AltGr)") << (Qt::ControlModifier | Qt::AltModifier)
                                         << QStringList{QStringLiteral("e42")};
    }
    void altWithALetterStaysOut() {
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QStringList, codes);
        ListenerFixture fixture;
        fixture.focus(fixture.quantity);
        fixture.key(Qt::Key_E, modifiers);
        fixture.type(QStringLiteral("42$"));
        QCOMPARE(fixture.codes, codes);
    }

    void keyGapComesFromTheEnvironment_data() {
        QTest::addColumn<QString>("env");
        QTest::addColumn<std::chrono::milliseconds>("keyGap");
        const QString url = QStringLiteral("APP_FACTURATION_URL=http://127.0.0.1:1\n");
        QTest::newRow("not set") << url << 50ms;
        QTest::newRow("80 ms") << url + QStringLiteral("BARCODE_SCANNER_KEY_GAP_MS=80") << 80ms;
        QTest::newRow("zero") << url + QStringLiteral("BARCODE_SCANNER_KEY_GAP_MS=0") << 50ms;
        QTest::newRow("negative") << url + QStringLiteral("BARCODE_SCANNER_KEY_GAP_MS=-5") << 50ms;
        QTest::newRow("not a number") << url + QStringLiteral("BARCODE_SCANNER_KEY_GAP_MS=vite") << 50ms;
    }
    void keyGapComesFromTheEnvironment() {
        QFETCH(QString, env);
        QFETCH(std::chrono::milliseconds, keyGap);
        QCOMPARE(BarcodeKeyboardListener::configuredKeyGap(Env::fromText(env)), keyGap);
    }

    // A longer key gap, for a slower scanner, takes keys further apart into one code.
    void theKeyGapDecidesWhatIsAScan_data() {
        QTest::addColumn<std::chrono::milliseconds>("keyGap");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("50 ms") << 50ms << QStringList{QString()};
        QTest::newRow("80 ms") << 80ms << QStringList{QStringLiteral("123")};
    }
    void theKeyGapDecidesWhatIsAScan() {
        QFETCH(std::chrono::milliseconds, keyGap);
        QFETCH(QStringList, codes);
        ListenerFixture fixture;
        fixture.listener.setKeyGap(keyGap);
        fixture.focus(fixture.quantity);
        fixture.now += 1s;
        fixture.type(QStringLiteral("123$"), 70ms);
        QCOMPARE(fixture.codes, codes);
    }
};

KORVELL_TEST_MAIN(TestBarcodeListener)
#include "tst_barcode_listener.moc"
