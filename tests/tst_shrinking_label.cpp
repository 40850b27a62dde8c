/*
 * Checks ShrinkingLabel::fittedFont against a plain downward search. For each text row, rooms from
 * zero to one pixel past the full width are tried in turn, and the chosen pixel size must equal
 * the first size the search finds to fit. The search measures with QFontMetrics and the same
 * weight as the font passed in.
 */
#include "support/test_main.h"
#include "ui_kit/shrinking_label.h"

#include <QFontMetrics>
#include <QTest>

// A text too wide for its room is drawn in the largest smaller font in which it fits, down to
// the smallest size, whatever the text and the room.
class ShrinkingLabelTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theLargestFontThatFitsIsChosen_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("fontSize");
        QTest::newRow("a column title") << QStringLiteral("Qté total") << 17;
        QTest::newRow("an amount") << QStringLiteral("1 234 567.89 €") << 17;
        QTest::newRow("narrow letters") << QStringLiteral("iiiiiiiiiiiiiiii") << 17;
        QTest::newRow("wide letters") << QStringLiteral("WWWWMMMM") << 20;
        QTest::newRow("bold title") << QStringLiteral("T.V.A") << 17;
    }
    void theLargestFontThatFitsIsChosen() {
        QFETCH(QString, text);
        QFETCH(int, fontSize);
        QFont font;
        font.setPixelSize(fontSize);
        // Weight is tied to the row's name, so renaming that row would quietly test a regular
        // font.
        font.setBold(QTest::currentDataTag() == QByteArray("bold title"));
        const int fullWidth = QFontMetrics(font).horizontalAdvance(text);
        for (int room = 0; room <= fullWidth + 1; ++room) {
            int expected = fontSize;
            if (fullWidth > room) {
                expected = ShrinkingLabel::smallestPixelSize;
                // The smallest size is left unmeasured: at room 0 nothing fits, and the expected
                // size stays at that floor though the text is still too wide.
                for (int size = fontSize - 1; size > ShrinkingLabel::smallestPixelSize; --size) {
                    QFont smaller = font;
                    smaller.setPixelSize(size);
                    if (QFontMetrics(smaller).horizontalAdvance(text) <= room) {
                        expected = size;
                        break;
                    }
                }
            }
            const QFont chosen = ShrinkingLabel::fittedFont(font, text, room);
            QVERIFY2(chosen.pixelSize() == expected,
                     qPrintable(QStringLiteral("room %1: %2 px, expected %3 px").arg(room).arg(chosen.pixelSize()).arg(expected)));
        }
    }
};

KORVELL_TEST_MAIN(ShrinkingLabelTest)
#include "tst_shrinking_label.moc"
