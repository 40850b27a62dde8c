#include "components/table_cells/input_table_line.h"

#include "core/focus_handle.h"
#include "core/text_buffer.h"
#include "ui_kit/bindings.h"
#include "ui_kit/theme.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace {

bool isDigits(const QString& text) {
    return std::all_of(text.cbegin(), text.cend(), [](QChar character) { return character >= u'0' && character <= u'9'; });
}

// Lets only the characters 0 to 9 be typed ("12a" stays "12"); a paste brings its digits
// alone. Keys are filtered rather than texts validated, so that a text set by the program is
// shown and kept as it is: a saved line may come back with a negative quantity.
class DigitsOnlyFilter : public QObject {
public:
    explicit DigitsOnlyFilter(QLineEdit* input) : QObject(input), m_input(input) {
        input->installEventFilter(this);
        input->setAcceptDrops(false);
        input->setContextMenuPolicy(Qt::NoContextMenu);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Paste)) {
            QString digits = QGuiApplication::clipboard()->text();
            digits.removeIf([](QChar character) { return character < u'0' || character > u'9'; });
            m_input->insert(digits);
            return true;
        }
        const QString text = key->text();
        return !text.isEmpty() && text.front().isPrint() && !isDigits(text);
    }

private:
    QLineEdit* m_input;
};

// Enter runs the cell's action whatever the validator thinks of the text: a message never
// blocks it.
class EnterKeyFilter : public QObject {
public:
    EnterKeyFilter(std::function<void()> onEnter, QObject* parent) : QObject(parent), m_onEnter(std::move(onEnter)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        m_onEnter();
        return true;
    }

private:
    std::function<void()> m_onEnter;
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
        new DigitsOnlyFilter(m_input);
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
        m_input->installEventFilter(new EnterKeyFilter(options.onEnter, m_input));
}

QString InputTableLine::message() const { return m_message->text(); }

void InputTableLine::validate(const QString& text) { m_message->setText(m_validate(text)); }
