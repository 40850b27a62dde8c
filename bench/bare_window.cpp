// A bare Qt Widgets window, the yardstick of the start-up and memory benchmarks: an application
// and one empty top-level widget shown maximised, measured at its first paint.
//   bare_window          the empty window, the judged yardstick
//   bare_window text     the same window showing one line of text, for reference: any window
//                        that draws text pays the font machinery (fontconfig, FreeType,
//                        HarfBuzz, a font file), which the empty window never loads

#include "first_paint.h"

#include <QLabel>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    if (argc > 1 && qstrcmp(argv[1], "text") == 0)
        new QLabel(QStringLiteral("Korvell"), &window);
    return runToFirstPaint(application, window);
}
