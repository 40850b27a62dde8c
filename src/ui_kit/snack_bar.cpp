/*
 * Shows messages one at a time in a label stretched along the bottom edge of its host. enqueue()
 * feeds a queue and starts a message at once only when none is current. expireCurrent(), reached
 * from the single-shot timer or called directly, clears the current message, and showNext() takes
 * the one at the front. While a message is current, an event filter on the host keeps the bar at
 * the bottom after a resize and above children added later.
 */
#include "ui_kit/snack_bar.h"

#include "ui_kit/accessible_views.h"
#include "ui_kit/theme.h"

#include <QEvent>
#include <QPointer>
#include <QVariant>

namespace {

// The dynamic property of a host that names its bar.
constexpr const char* barProperty = "korvellMessageBar";

QColor backgroundOf(SnackBar::Kind kind) {
    switch (kind) {
    case SnackBar::Kind::Error:
        return Theme::error();
    case SnackBar::Kind::NotFound:
        return Theme::notFound();
    case SnackBar::Kind::Success:
        return Theme::success();
    }
    return Theme::error();
}

} // namespace

SnackBar::SnackBar(QWidget* host) : QLabel(host) {
    setObjectName(QStringLiteral("snackBar"));
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setContentsMargins(24, 14, 24, 14);
    Theme::setTextColor(*this, Theme::onPrimary());
    // Messages come and go on their own; the bar must never take the cashier's focus.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &SnackBar::expireCurrent);
    host->installEventFilter(this);
    // Held as a QPointer, so that the property reads as null once the bar is destroyed instead of
    // dangling.
    host->setProperty(barProperty, QVariant::fromValue(QPointer<SnackBar>(this)));
}

SnackBar* SnackBar::registeredWith(const QWidget& window) {
    // A window without the property gives an invalid QVariant, which converts to a null QPointer.
    return window.property(barProperty).value<QPointer<SnackBar>>();
}

std::chrono::milliseconds SnackBar::durationOf(Kind kind) {
    using namespace std::chrono_literals;
    return kind == Kind::Error ? 15s : 4s;
}

void SnackBar::enqueue(Kind kind, const QString& text) {
    // Queued even when the bar is free, since showNext() takes messages from the queue alone.
    m_queue.push_back(Message{kind, text});
    if (!m_current)
        showNext();
}

std::chrono::milliseconds SnackBar::currentDuration() const {
    return m_current ? durationOf(m_current->kind) : std::chrono::milliseconds::zero();
}

void SnackBar::expireCurrent() {
    if (!m_current)
        return;
    // Matters when called before the time is up: with an empty queue nothing restarts the timer,
    // and it would still fire.
    m_timer.stop();
    // Copied before reset() destroys the message, because the signal still needs its text.
    const QString ended = m_current->text;
    m_current.reset();
    hide();
    Q_EMIT messageHidden(ended);
    showNext();
}

void SnackBar::showNext() {
    if (m_queue.empty())
        return;
    m_current = m_queue.front();
    m_queue.pop_front();
    Theme::setBackground(*this, backgroundOf(m_current->kind));
    // Set before placeOverHost(), which works out the bar's height from the wrapped text.
    setText(m_current->text);
    placeOverHost();
    show();
    raise();
    AccessibleViews::announce(*this);
    m_timer.start(durationOf(m_current->kind));
    Q_EMIT messageShown(m_current->text, m_current->kind);
}

void SnackBar::placeOverHost() {
    const QWidget* host = parentWidget();
    const int height = heightForWidth(host->width());
    setGeometry(0, host->height() - height, host->width(), height);
}

bool SnackBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && m_current) {
        if (event->type() == QEvent::Resize)
            placeOverHost();
        // A widget added to the host later (a new root screen) would otherwise cover the bar.
        else if (event->type() == QEvent::ChildAdded)
            raise();
    }
    return QLabel::eventFilter(watched, event);
}
