// A bare Qt Widgets window, the yardstick of the start-up and memory benchmarks: an application
// and one empty top-level widget shown maximised, measured at its first paint.

#include "first_paint.h"

#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    FirstPaint firstPaint;
    window.installEventFilter(&firstPaint);
    window.resize(1280, 800);
    window.showMaximized();
    return application.exec();
}
