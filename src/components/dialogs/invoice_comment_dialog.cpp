/*
 * Edits the comment buffer of the invoice comment controller in place. The constructor sizes the
 * input, then bindPlainText fills it from the buffer and joins the two for as long as both live,
 * so closing the dialog needs no step that saves or discards the text.
 */
#include "components/dialogs/invoice_comment_dialog.h"

#include "controllers/invoice_comment_controller.h"
#include "ui_kit/modal_dialog.h"
#include "ui_kit/theme.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

constexpr int commentLines = 5;
constexpr double widthShare = 0.4;
constexpr double heightShare = 0.3;

// Both ways without feedback: typing writes the buffer, a changed buffer redraws the input.
void bindPlainText(TextBuffer& buffer, QPlainTextEdit& input) {
    input.setPlainText(buffer.text());
    input.moveCursor(QTextCursor::End);
    QObject::connect(&input, &QPlainTextEdit::textChanged, &buffer,
                     [&buffer, &input] { buffer.setText(input.toPlainText()); });
    // The comparison ends the loop: typing sets the buffer, whose signal comes back with the text
    // the input already holds. Calling setPlainText then would reset the cursor and the undo
    // history at each key.
    QObject::connect(&buffer, &TextBuffer::textChanged, &input, [&input](const QString& text) {
        if (input.toPlainText() != text)
            input.setPlainText(text);
    });
}

} // namespace

InvoiceCommentDialog::InvoiceCommentDialog(InvoiceCommentController& comment, QWidget* parent)
    : QDialog(parent), m_input(new QPlainTextEdit(this)) {
    setWindowTitle(titleText);
    setModal(true);
    resize(ModalDialog::shareOfWindow(parent, widthShare, heightShare));

    auto* title = new QLabel(titleText, this);
    Theme::setText(*title, Theme::titlePixelSize);
    auto* label = new QLabel(QStringLiteral("Commentaire"), this);
    label->setBuddy(m_input);

    m_input->setObjectName(QStringLiteral("commentInput"));
    Theme::setText(*m_input, Theme::bodyTextPixelSize);
    // Margin and frame count twice, for top and bottom. With a line spacing of 20, a document
    // margin of 4 and a frame of 1, the height is 20 * 5 + 8 + 2 = 110.
    const int margins = int(m_input->document()->documentMargin() * 2) + m_input->frameWidth() * 2;
    m_input->setFixedHeight(m_input->fontMetrics().lineSpacing() * commentLines + margins);
    bindPlainText(comment.commentBuffer, *m_input);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(label);
    layout->addWidget(m_input);
    layout->addStretch(1);
    m_input->setFocus();
}

InvoiceCommentDialog* InvoiceCommentDialog::open(InvoiceCommentController& comment, QWidget* screen) {
    auto* dialog = new InvoiceCommentDialog(comment, screen);
    ModalDialog::open(*dialog);
    return dialog;
}
