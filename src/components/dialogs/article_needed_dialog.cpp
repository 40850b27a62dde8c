#include "components/dialogs/article_needed_dialog.h"

#include "ui_kit/theme.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

ArticleNeededDialog::ArticleNeededDialog(QWidget* screen) : QDialog(screen) {
    setWindowTitle(titleText);
    auto* title = new QLabel(titleText, this);
    Theme::setText(*title, Theme::titlePixelSize);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    setFocusPolicy(Qt::StrongFocus);
}

void ArticleNeededDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The grid gives its code cell the focus right after opening this notice, so that the
    // focus is there once it closes; the notice takes the keyboard back after that request.
    QTimer::singleShot(0, this, [this] {
        activateWindow();
        setFocus(Qt::OtherFocusReason);
    });
}

void ArticleNeededDialog::done(int result) {
    QDialog::done(result);
    // Typing goes on in the window underneath, in the cell that was given the focus meanwhile
    // (not every platform hands the activation back by itself).
    if (QWidget* screen = parentWidget())
        screen->window()->activateWindow();
}

void ArticleNeededDialog::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
