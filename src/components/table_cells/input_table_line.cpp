#include "components/table_cells/input_table_line.h"

#include "core/focus_handle.h"
#include "core/text_buffer.h"
#include "ui_kit/bindings.h"
#include "ui_kit/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QValidator>
#include <QVBoxLayout>

namespace {

// Keeps the digits of whatever is typed or pasted ("12a" stays "12").
class DigitsOnlyValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& position) const override {
        QString digits;
        int newPosition = 0;
        for (int i = 0; i < input.size(); ++i) {
            const QChar character = input.at(i);
            if (character < u'0' || character > u'9')
                continue;
            digits.append(character);
            if (i < position)
                ++newPosition;
        }
        input = digits;
        position = newPosition;
        return Acceptable;
    }
};

constexpr int messageHeight = 14;

} // namespace

InputTableLine::InputTableLine(const Options& options, QWidget* parent)
    : QWidget(parent), m_input(new QLineEdit(this)), m_message(new QLabel(this)), m_validate(options.validate) {
    setFixedHeight(cellHeight);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(2, 2, 2, 0);
    column->setSpacing(0);

    auto* inputRow = new QHBoxLayout;
    inputRow->setSpacing(2);
    inputRow->addWidget(m_input, 1);
    QFont bold = m_input->font();
    bold.setBold(true);
    m_input->setFont(bold);
    m_input->setAlignment(options.alignment | Qt::AlignVCenter);
    m_input->setEnabled(options.enabled);
    if (options.digitsOnly)
        m_input->setValidator(new DigitsOnlyValidator(m_input));
    if (!options.suffix.isEmpty()) {
        auto* suffix = new QLabel(options.suffix, this);
        suffix->setFont(bold);
        inputRow->addWidget(suffix);
    }
    column->addLayout(inputRow);

    m_message->setFixedHeight(messageHeight);
    QFont small = m_message->font();
    small.setPixelSize(11);
    m_message->setFont(small);
    m_message->setStyleSheet(QStringLiteral("color: %1;").arg(Theme::error().name()));
    column->addWidget(m_message);

    if (options.buffer) {
        bindText(*options.buffer, *m_input);
        // Validation follows the text, whoever changes it (typing, an article filling the line).
        if (options.enabled && m_validate)
            connect(options.buffer, &TextBuffer::textChanged, this, &InputTableLine::validate);
    }
    if (options.focus && options.enabled)
        bindFocus(*options.focus, *m_input);
    if (!options.enabled)
        m_input->setFocusPolicy(Qt::NoFocus);
    if (options.onEnter)
        connect(m_input, &QLineEdit::returnPressed, this, options.onEnter);
}

QString InputTableLine::message() const { return m_message->text(); }

void InputTableLine::validate(const QString& text) { m_message->setText(m_validate(text)); }
