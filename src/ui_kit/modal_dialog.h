#pragma once

#include <QSize>

class QDialog;
class QLabel;
class QString;
class QWidget;

// How the application's dialogs open: modally over a screen, without waiting for the result
// (no nested event loop), and deleted once closed.
namespace ModalDialog {

// A share of the size of the window that holds `screen` (the whole screen when it is null).
QSize shareOfWindow(const QWidget* screen, double widthShare, double heightShare);

void open(QDialog& dialog);

// The dialog's title, set as its window title and returned as a label to place at the top of
// its content: without a window manager (kiosk set-ups) the title bar is not drawn.
QLabel* title(QDialog& dialog, const QString& text);

} // namespace ModalDialog
