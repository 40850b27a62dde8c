/*
 * Lays out a right-aligned input with a euro sign beside it and an error line below. The error
 * line takes part in the layout only while it has text.
 */
#include "components/inputs/amount_field.h"

#include "ui_kit/theme.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

AmountField::AmountField(QWidget* parent)
    : QWidget(parent), m_input(new QLineEdit(this)), m_message(new QLabel(this)) {
    m_input->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* suffix = new QLabel(QStringLiteral("€"), this);
    Theme::markAsError(*m_message);
    m_message->hide();
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(4);
    layout->setVerticalSpacing(2);
    layout->addWidget(m_input, 0, 0);
    layout->addWidget(suffix, 0, 1);
    layout->addWidget(m_message, 1, 0, 1, 2);
    // Focus given to the whole field goes to the input.
    setFocusProxy(m_input);
}

void AmountField::setMessage(const QString& text) {
    // Skips needless layout work; the label starts empty and hidden, so an initial empty text is
    // already shown correctly.
    if (m_message->text() == text)
        return;
    m_message->setText(text);
    m_message->setVisible(!text.isEmpty());
}
