/*
 * Asks for confirmation before an invoice line is deleted, but deletes nothing itself: the answer
 * is only the dialog's accepted or rejected result, for the code that opened it to act on. The
 * constructor reads the line's texts into labels once and keeps no reference to it, so a later
 * change to the line does not show here.
 */
#include "components/dialogs/delete_line_dialog.h"

#include "models/article_line.h"
#include "ui_kit/modal_dialog.h"
#include "ui_kit/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel* centred(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    // Without this, QLabel guesses the format, and an article name holding something like "<b>"
    // could be drawn as rich text instead of as written.
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

DeleteLineDialog::DeleteLineDialog(const ArticleLine& line, QWidget* parent)
    : QDialog(parent),
      m_deleteButton(Theme::coloredButton(QStringLiteral("Supprimer la ligne"), Theme::error(), this)),
      m_cancelButton(Theme::coloredButton(QStringLiteral("Annuler"), Theme::success(), this)) {
    setWindowTitle(titleText);
    setModal(true);
    resize(ModalDialog::shareOfWindow(parent, 0.5, 0.2));

    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addWidget(centred(questionText, this));
    layout->addSpacing(20);
    // Code, name, quantity and price come from the line's buffers, while the total further down is
    // read from totalPrice.
    layout->addWidget(centred(QStringLiteral("Article : ") + line.articleCodeBuffer.text() + QStringLiteral(" - ") +
                                  line.articleNameBuffer.text(),
                              this));
    layout->addWidget(centred(QStringLiteral("Quantité : ") + line.quantityBuffer.text(), this));
    layout->addWidget(centred(QStringLiteral("Prix : ") + line.unitPriceBuffer.text(), this));

    auto* totalRow = new QHBoxLayout;
    // The equal stretches on both sides keep the caption and its amount together in the middle.
    totalRow->addStretch(1);
    totalRow->addWidget(new QLabel(QStringLiteral("Total : "), this));
    auto* total = new QLabel(line.totalPrice.value(), this);
    total->setTextFormat(Qt::PlainText);
    Theme::markAsError(*total);
    Theme::setText(*total, Theme::bodyTextPixelSize, true);
    total->setObjectName(QStringLiteral("deleteLineTotal"));
    totalRow->addWidget(total);
    totalRow->addStretch(1);
    layout->addLayout(totalRow);
    layout->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_deleteButton);
    buttons->addWidget(m_cancelButton);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    // Enter presses the focused button, and the focus starts on "Annuler" so that a stray
    // Enter never deletes a line.
    m_cancelButton->setFocus();
    connect(m_deleteButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}
