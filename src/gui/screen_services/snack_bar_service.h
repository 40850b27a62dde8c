#pragma once

#include "ui_kit/snack_bar.h"

#include <QString>

class AppError;
class QWidget;

// Transient messages. Each call writes the message as one console line, then shows it on the
// message bar registered with the context's window (SnackBar::registeredWith); a dialog without
// a bar of its own shows it on the bar of the window it was opened over. Without a bar only the
// console line remains.
class SnackBarService final {
public:
    static inline const QString notFoundText = QStringLiteral("La ressource demandée n'a pas été trouvée");

    // Red, 15 s: the error's text form ("Exception: " + message).
    static void showError(QWidget* context, const AppError& error);
    // Red, 15 s: the text as it is.
    static void showError(QWidget* context, const QString& text);
    // Orange, 4 s.
    static void showNotFound(QWidget* context);
    // Orange, 4 s: a notice of the screen's own ("Aucun client correspondant").
    static void showNotice(QWidget* context, const QString& text);
    // Green, 4 s.
    static void showSuccess(QWidget* context, const QString& text);

    static SnackBar* barFor(QWidget* context);

private:
    static void show(QWidget* context, SnackBar::Kind kind, const QString& text);
};
