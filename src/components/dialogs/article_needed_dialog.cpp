#include "components/dialogs/article_needed_dialog.h"

#include "ui_kit/theme.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

ArticleNeededDialog::ArticleNeededDialog(QWidget* screen) : QDialog(screen) {
    setWindowTitle(titleText);
    auto* title = new QLabel(titleText, this);
    Theme::setText(*title, Theme::titlePixelSize);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    setFocusPolicy(Qt::StrongFocus);
    setFocus();
}

void ArticleNeededDialog::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
