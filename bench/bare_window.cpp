// A bare Qt Widgets window, the yardstick of the start-up and memory benchmarks: an application
// and one top-level widget showing one line of text, shown maximised, measured at its first
// paint. The line of text makes it the least window that shows anything: drawing a word loads
// the font machinery (fontconfig's configuration, FreeType, HarfBuzz, a font file), which no
// window with a label, a field or a title can skip, and which is nearly half of this window's
// start-up.
//   bare_window          the window with its line of text, the judged yardstick
//   bare_window empty    the same window with nothing in it, for reference: it never draws text

#include "first_paint.h"

#include <QLabel>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    if (argc < 2 || qstrcmp(argv[1], "empty") != 0)
        new QLabel(QStringLiteral("Korvell"), &window);
    return runToFirstPaint(application, window);
}
