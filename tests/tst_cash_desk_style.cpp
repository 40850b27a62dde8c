/*
 * Checks the geometry that CashDeskStyle gives a scroll bar, what a click on the track does, and
 * the movement of a progress bar without a known end. The style is set on the application once,
 * before the first test, so the widgets made later use it without being told. The scroll bar tests
 * ask the style for its rectangles through partOf(), and the progress bar test counts paint events
 * and compares pictures.
 */
#include "support/test_main.h"
#include "ui_kit/cash_desk_style.h"

#include <QProgressBar>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>

// Counts the paint events of the widget it watches.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    // Returning false passes the event on, so the watched widget still paints itself.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// The program's scroll bars have no arrows: their handle runs along the whole bar, and a click
// beside the handle pages towards the click. A progress bar showing a wait of unknown length
// keeps moving.
class CashDeskStyleTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The application takes ownership of the style, so nothing here deletes it.
    void initTestCase() { QApplication::setStyle(new CashDeskStyle); }

    void theHandleShowsTheViewAlongTheBar_data() {
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("pageStep");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("handleTop");
        QTest::addColumn<int>("handleLength");
        // A 200-pixel bar.
        QTest::newRow("half the list in view, at the top") << 100 << 100 << 0 << 0 << 100;
        QTest::newRow("half the list in view, at the bottom") << 100 << 100 << 100 << 100 << 100;
        // The page is 100 of 400 + 100, so the handle takes 200 × 100 / 500 = 40 pixels. It can
        // travel 160, and value 200 of 400 puts its top at 80.
        QTest::newRow("a fifth in view, in the middle") << 400 << 100 << 200 << 80 << 40;
        // In proportion the handle would be far below one pixel, so it stops shrinking at 24. At
        // the maximum its top is then 200 - 24 = 176.
        QTest::newRow("a long list: the handle keeps a length to grab") << 100000 << 10 << 100000 << 176 << 24;
        QTest::newRow("nothing to scroll") << 0 << 10 << 0 << 0 << 200;
    }
    void theHandleShowsTheViewAlongTheBar() {
        QFETCH(int, maximum);
        QFETCH(int, pageStep);
        QFETCH(int, value);
        QFETCH(int, handleTop);
        QFETCH(int, handleLength);
        QScrollBar bar(Qt::Vertical);
        bar.setRange(0, maximum);
        bar.setPageStep(pageStep);
        bar.setValue(value);
        bar.resize(10, 200);
        const QRect handle = handleOf(bar);
        QCOMPARE(handle, QRect(0, handleTop, 10, handleLength));
        // The track above and below the handle is the rest of the bar.
        QCOMPARE(partOf(bar, QStyle::SC_ScrollBarSubPage), QRect(0, 0, 10, handleTop));
        // QRect::bottom() is the last row inside the rectangle, hence the + 1. A handle at 80 with
        // length 40 has bottom 119, so the track below starts at 120 and is 80 high.
        QCOMPARE(partOf(bar, QStyle::SC_ScrollBarAddPage), QRect(0, handle.bottom() + 1, 10, 200 - handle.bottom() - 1));
        QVERIFY(partOf(bar, QStyle::SC_ScrollBarAddLine).isEmpty());
        QVERIFY(partOf(bar, QStyle::SC_ScrollBarSubLine).isEmpty());
    }

    void aClickBesideTheHandlePagesTowardsIt() {
        QScrollBar bar(Qt::Vertical);
        bar.setRange(0, 1000);
        bar.setPageStep(100);
        bar.resize(10, 200);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        // The handle is at the top, so a click at 190 lies below it and moves one page, from 0 to
        // 100. The next click needs the handle's new place, just above which it pages back.
        QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(5, 190));
        QCOMPARE(bar.value(), 100);
        QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(5, handleOf(bar).top() - 2));
        QCOMPARE(bar.value(), 0);
    }

    void aBusyBarKeepsMoving() {
        QProgressBar bar;
        // An equal minimum and maximum put a QProgressBar in its busy form.
        bar.setRange(0, 0);
        bar.setTextVisible(false);
        bar.resize(300, 10);
        PaintCounter counter;
        bar.installEventFilter(&counter);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        // Repainted again and again, with the chunk somewhere else each time.
        QTRY_VERIFY(counter.paints > 5);
        const QImage earlier = bar.grab().toImage();
        // grab() paints the bar too, so paints are counted before it and movement is judged from
        // the pictures.
        QTRY_VERIFY(bar.grab().toImage() != earlier);
    }

private:
    // QScrollBar keeps its own initStyleOption() protected, so the option is filled by hand with
    // the values a style places the parts from.
    static QRect partOf(const QScrollBar& bar, QStyle::SubControl part) {
        QStyleOptionSlider option;
        option.initFrom(&bar);
        option.orientation = bar.orientation();
        option.minimum = bar.minimum();
        option.maximum = bar.maximum();
        option.pageStep = bar.pageStep();
        option.singleStep = bar.singleStep();
        option.sliderPosition = bar.sliderPosition();
        option.sliderValue = bar.value();
        return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, part, &bar);
    }
    static QRect handleOf(const QScrollBar& bar) { return partOf(bar, QStyle::SC_ScrollBarSlider); }
};

KORVELL_TEST_MAIN(CashDeskStyleTest)
#include "tst_cash_desk_style.moc"
