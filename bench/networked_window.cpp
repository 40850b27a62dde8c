// The least a cash desk's window does, for reference beside the bare window: it shows a line of
// text and holds a network access manager, so it loads the font machinery and Qt Network (with
// the libraries Qt Network links: Kerberos, libproxy), as any program that shows a word and talks
// to a server must. Measured at its first paint, as bare_window is.

#include "first_paint.h"

#include <QLabel>
#include <QNetworkAccessManager>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QNetworkAccessManager network;
    QWidget window;
    new QLabel(QStringLiteral("Korvell"), &window);
    return runToFirstPaint(application, window);
}
