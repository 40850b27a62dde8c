#include "listeners/barcode_keyboard_listener.h"
#include "support/key_helpers.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace std::chrono_literals;

// A window with a prefilled single-line and multi-line input, a listener on a clock the test
// moves by hand, and every code it hands over.
struct ListenerFixture {
    QWidget window;
    QLineEdit* quantity = new QLineEdit(QStringLiteral("1"));
    QPlainTextEdit* comment = new QPlainTextEdit(QStringLiteral("Livrer"));
    std::chrono::milliseconds now{1'000'000};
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
        listener.setClock([this] { return now; });
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    void focus(QWidget* input) {
        input->setFocus();
        QTRY_VERIFY(input->hasFocus());
    }
    // One key release per character, `step` apart on the listener's clock.
    void type(const QString& text, std::chrono::milliseconds step = 4ms) {
        for (const QChar character : text) {
            now += step;
            QTest::keyClick(window.windowHandle(), character.toLatin1());
        }
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        now += 4ms;
        QTest::keyClick(window.windowHandle(), key, modifiers);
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

    void handTypedTextWithoutTerminatorIsUntouched() {
        ListenerFixture fixture;
        fixture.focus(fixture.quantity);
        fixture.quantity->selectAll();
        fixture.type(QStringLiteral("12"), 300ms);
        QVERIFY(fixture.codes.isEmpty());
        QCOMPARE(fixture.quantity->text(), QStringLiteral("12"));
        QCOMPARE(fixture.listener.scannedChars(), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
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
};

QTEST_MAIN(TestBarcodeListener)
#include "tst_barcode_listener.moc"
