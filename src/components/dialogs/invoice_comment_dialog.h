#pragma once

#include <QDialog>

class InvoiceCommentController;
class QPlainTextEdit;
class QWidget;

// "Saisir un commentaire": a five-line input bound to the invoice comment. It has no buttons:
// Escape or a click outside closes it, and what was typed is already in the comment.
class InvoiceCommentDialog final : public QDialog {
    Q_OBJECT
public:
    static inline const QString titleText = QStringLiteral("Saisir un commentaire");

    // Sized to 40% of the width and 30% of the height of the window over which it opens.
    InvoiceCommentDialog(InvoiceCommentController& comment, QWidget* parent);

    // Opens the dialog modally over `screen` (the main window) and returns at once.
    static InvoiceCommentDialog* open(InvoiceCommentController& comment, QWidget* screen);

    QPlainTextEdit* input() const { return m_input; }

private:
    QPlainTextEdit* m_input;
};
