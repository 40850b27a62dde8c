#include "ui_kit/modal_dialog.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace ModalDialog {

QSize shareOfWindow(const QWidget* screen, double widthShare, double heightShare) {
    const QSize whole = screen ? screen->window()->size() : QGuiApplication::primaryScreen()->availableSize();
    return QSize(qRound(whole.width() * widthShare), qRound(whole.height() * heightShare));
}

void open(QDialog& dialog) {
    dialog.setAttribute(Qt::WA_DeleteOnClose);
    dialog.open();
}

} // namespace ModalDialog
