#include "ui_kit/cash_desk_style.h"

#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>

// The program's scroll bars have no arrows: their handle runs along the whole bar, and a click
// beside the handle pages towards the click.
class CashDeskStyleTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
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
        QTest::newRow("a fifth in view, in the middle") << 400 << 100 << 200 << 80 << 40;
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
        QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(5, 190));
        QCOMPARE(bar.value(), 100);
        QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(5, handleOf(bar).top() - 2));
        QCOMPARE(bar.value(), 0);
    }

private:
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

QTEST_MAIN(CashDeskStyleTest)
#include "tst_cash_desk_style.moc"
