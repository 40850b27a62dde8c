#include "ui_kit/modal_dialog.h"

#include "ui_kit/theme.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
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

QLabel* title(QDialog& dialog, const QString& text) {
    dialog.setWindowTitle(text);
    auto* label = new QLabel(text, &dialog);
    label->setObjectName(QStringLiteral("dialogTitle"));
    label->setTextFormat(Qt::PlainText);
    Theme::setText(*label, Theme::titlePixelSize, true);
    return label;
}

} // namespace ModalDialog
