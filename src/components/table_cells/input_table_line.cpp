#include "components/table_cells/input_table_line.h"

#include "core/focus_handle.h"
#include "ui_kit/bindings.h"
#include "ui_kit/theme.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>

namespace {

bool isDigits(const QString& text) {
    return std::all_of(text.cbegin(), text.cend(), [](QChar character) { return character >= u'0' && character <= u'9'; });
}

// Lets only the characters 0 to 9 be typed ("12a" stays "12"); a paste brings its digits
// alone. Keys are filtered rather than texts validated, so that a text set by the program is
// shown and kept as it is: a saved line may come back with a negative quantity.
class DigitsOnlyFilter final : public QObject {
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

// Hands the key presses of the input to its cell before the input sees them.
class CellKeyFilter final : public QObject {
public:
    CellKeyFilter(std::function<bool(const QKeyEvent&)> onKey, QObject* parent)
        : QObject(parent), m_onKey(std::move(onKey)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        return event->type() == QEvent::KeyPress && m_onKey(*static_cast<QKeyEvent*>(event));
    }

private:
    std::function<bool(const QKeyEvent&)> m_onKey;
};

constexpr int messageHeight = 14;
constexpr int messageFontSize = 11;
// Around the input and its message line.
constexpr QMargins cellMargins(2, 2, 2, 0);
// Between the input and the text after it.
constexpr int suffixGap = 2;

// The grid's input. A key's release is not handed to QLineEdit: there it only restarts the
// cursor's blinking, which the key's press has just done, and repaints the input a second time
// for every key typed (a scanned code is fourteen keys in 56 ms).
//
// The program's style paints every pixel of it (a white background with square corners), so it
// is opaque: a key typed repaints the input alone, not the row and the grid beneath it.
class GridInput final : public QLineEdit {
public:
    explicit GridInput(QWidget* parent) : QLineEdit(parent) {
        Theme::setLook(*this, Theme::Look::GridInput);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void keyReleaseEvent(QKeyEvent* event) override { event->ignore(); }
};

} // namespace

InputTableLine::InputTableLine(Options options, QWidget& row)
    : m_options(std::move(options)), m_row(row), m_input(new GridInput(&row)) {
    m_bold = row.font();
    m_bold.setBold(true);
    m_input->setFont(m_bold);
    m_suffixWidth = QFontMetrics(m_bold).horizontalAdvance(m_options.suffix);
    m_input->setAlignment(m_options.alignment | Qt::AlignVCenter);
    if (m_options.digitsOnly)
        new DigitsOnlyFilter(m_input);
    m_messageFont = row.font();
    m_messageFont.setPixelSize(messageFontSize);

    m_focusBinding = new FocusBinding(*m_input, nullptr);
    QObject::connect(m_input, &QLineEdit::textChanged, m_input, [this](const QString& text) { onTyped(text); });
    m_input->installEventFilter(new CellKeyFilter([this](const QKeyEvent& event) { return handleKey(event); }, m_input));
}

bool InputTableLine::handleKey(const QKeyEvent& event) {
    const ArticleLinePtr line = m_line.lock();
    // Enter runs the cell's action whatever the validator thinks of the text: a message never
    // blocks it.
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) {
        if (line && m_options.onEnter)
            m_options.onEnter(line);
        return true;
    }
    return line && m_editable && m_options.onKey
           && m_options.onKey(line, (line.get()->*m_options.focus)(), event) == KeyResult::Handled;
}

// The input goes first: its filters and connections call back into the cell.
InputTableLine::~InputTableLine() { delete m_input; }

QWidget* InputTableLine::widget() { return m_input; }

void InputTableLine::setArea(const QRect& area) {
    m_area = area;
    const QRect inputRow = inputRowArea();
    const int suffixRoom = m_suffixWidth > 0 ? m_suffixWidth + suffixGap : 0;
    // One pixel above and below the input, as in the other cells of the row.
    m_input->setGeometry(inputRow.adjusted(0, 1, -suffixRoom, -1));
}

QRect InputTableLine::inputRowArea() const {
    const QRect inner = m_area.marginsRemoved(cellMargins);
    return inner.adjusted(0, 0, 0, -messageHeight);
}

QRect InputTableLine::messageArea() const {
    const QRect inner = m_area.marginsRemoved(cellMargins);
    const int right = std::max(inner.right(), m_messageLineEnd - cellMargins.right());
    return QRect(QPoint(inner.left(), inner.bottom() + 1 - messageHeight), QPoint(right, inner.bottom()));
}

void InputTableLine::paint(QPainter& painter) const {
    if (m_suffixWidth > 0) {
        const QRect inputRow = inputRowArea();
        painter.setFont(m_bold);
        painter.setPen(m_row.palette().color(QPalette::WindowText));
        painter.drawText(QRect(inputRow.right() + 1 - m_suffixWidth, inputRow.top(), m_suffixWidth, inputRow.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, m_options.suffix);
    }
    if (!m_message.isEmpty()) {
        painter.setFont(m_messageFont);
        painter.setPen(Theme::error());
        painter.drawText(messageArea(), Qt::AlignLeft | Qt::AlignVCenter, m_message);
    }
}

QString InputTableLine::textOf(const ArticleLine& line) const {
    const QString& text = (line.*m_options.text).text();
    return m_options.suffix.isEmpty() || text.isEmpty() ? text : text + QLatin1Char(' ') + m_options.suffix;
}

void InputTableLine::showLine(const ArticleLinePtr& line) {
    const ArticleLinePtr shown = m_line.lock();
    if (line != shown) {
        // The focus belongs to the line the input showed; it does not pass to the next one.
        if (m_input->hasFocus())
            m_input->clearFocus();
        m_line = line;
        m_editable = line && line->isOrdinary();
        m_input->setEnabled(m_editable);
        m_input->setFocusPolicy(m_editable ? Qt::StrongFocus : Qt::NoFocus);
        m_focusBinding->setHandle(m_editable ? &(line.get()->*m_options.focus)() : nullptr);
        showText(line ? (line.get()->*m_options.text).text() : QString());
        showMessage(QString());
        return;
    }
    if (!line || m_input->text() == (line.get()->*m_options.text).text())
        return;
    showText((line.get()->*m_options.text).text());
    validate();
}

void InputTableLine::showText(const QString& text) {
    m_showingText = true;
    m_input->setText(text);
    // A cell nobody is typing in shows the start of its text (a long name, like any input).
    if (!m_input->hasFocus())
        m_input->setCursorPosition(0);
    m_showingText = false;
}

void InputTableLine::onTyped(const QString& text) {
    const ArticleLinePtr line = m_line.lock();
    if (m_showingText || !line)
        return;
    (line.get()->*m_options.text).setText(text);
    validate();
}

void InputTableLine::validate() {
    const ArticleLinePtr line = m_line.lock();
    if (!line || !m_editable || !m_options.validate)
        return;
    LineText& text = line.get()->*m_options.text;
    const QString message = m_options.validate(text);
    showMessage(message);
    // The validation may have corrected the text.
    if (m_input->text() != text.text())
        showText(text.text());
}

void InputTableLine::showMessage(const QString& message) {
    if (message == m_message)
        return;
    m_message = message;
    m_row.update(messageArea());
}

