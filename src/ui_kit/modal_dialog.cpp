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
    // The keyboard goes back to the window below when the dialog closes, to the widget the flow
    // gave it meanwhile or else where it was. A window manager would activate the window below;
    // a cash desk often runs without one, and then keys typed after the dialog closed went
    // nowhere.
    const QPointer<QWidget> focusBefore = QApplication::focusWidget();
    const QPointer<QWidget> windowBelow = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
    QObject::connect(&dialog, &QDialog::finished, &dialog, [focusBefore, windowBelow] {
        if (!windowBelow || !windowBelow->isVisible())
            return;
        windowBelow->activateWindow();
        if (!windowBelow->focusWidget() && focusBefore && focusBefore->window() == windowBelow)
            focusBefore->setFocus(Qt::OtherFocusReason);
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
