#include "gui/screen_services/snack_bar_service.h"

#include "core/app_error.h"

#include <QDebug>
#include <QWidget>

void SnackBarService::showError(QWidget* context, const AppError& error) {
    show(context, SnackBar::Kind::Error, error.toString());
}

void SnackBarService::showError(QWidget* context, const QString& text) { show(context, SnackBar::Kind::Error, text); }

void SnackBarService::showNotFound(QWidget* context) { show(context, SnackBar::Kind::NotFound, notFoundText); }

void SnackBarService::showNotice(QWidget* context, const QString& text) { show(context, SnackBar::Kind::NotFound, text); }

void SnackBarService::showSuccess(QWidget* context, const QString& text) {
    show(context, SnackBar::Kind::Success, text);
}

SnackBar* SnackBarService::barFor(QWidget* context) {
    // The bar registered with the context's window; a dialog without a bar of its own shows its
    // messages on the bar of the window it was opened over (its parent).
    for (QWidget* window = context ? context->window() : nullptr; window;
         window = window->parentWidget() ? window->parentWidget()->window() : nullptr) {
        if (SnackBar* bar = SnackBar::registeredWith(*window))
            return bar;
    }
    return nullptr;
}

void SnackBarService::show(QWidget* context, SnackBar::Kind kind, const QString& text) {
    if (kind == SnackBar::Kind::Error)
        qWarning().noquote() << text;
    else
        qInfo().noquote() << text;
    if (SnackBar* bar = barFor(context))
        bar->enqueue(kind, text);
}
