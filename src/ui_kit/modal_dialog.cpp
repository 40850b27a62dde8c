#include "ui_kit/modal_dialog.h"

#include "ui_kit/theme.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QPointer>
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
    // The keyboard goes back where it was when the dialog closes. A window manager would give
    // the focus back to the window below; a cash desk often runs without one, and then keys
    // typed after the dialog closed went nowhere.
    const QPointer<QWidget> focusBefore = QApplication::focusWidget();
    const QPointer<QWidget> windowBelow = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
    QObject::connect(&dialog, &QDialog::finished, &dialog, [focusBefore, windowBelow] {
        QWidget* target = focusBefore && focusBefore->isVisible() ? focusBefore.data() : windowBelow.data();
        if (!target || !target->isVisible())
            return;
        target->window()->activateWindow();
        if (!QApplication::focusWidget() || QApplication::focusWidget()->window() != target->window())
            target->setFocus(Qt::OtherFocusReason);
    });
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
