#pragma once

#include <QLabel>
#include <QString>
#include <QTimer>

#include <chrono>
#include <deque>
#include <optional>

// The transient message bar laid over the bottom edge of its host (a window, or a dialog that
// owns one), and registered with that host as its window's bar. One message is on screen at a
// time; a new message waits behind it in a queue. How long a message stays is decided by its
// kind alone.
class SnackBar final : public QLabel {
    Q_OBJECT
public:
    enum class Kind { Error, NotFound, Success };

    struct Message {
        Kind kind;
        QString text;
    };

    explicit SnackBar(QWidget* host);

    // The bar made for `window`; null when it has none of its own.
    static SnackBar* registeredWith(const QWidget& window);

    static std::chrono::milliseconds durationOf(Kind kind);

    // Shows the message now when the bar is free, otherwise queues it.
    void enqueue(Kind kind, const QString& text);

    const std::optional<Message>& current() const { return m_current; }
    std::chrono::milliseconds currentDuration() const;
    int queuedCount() const { return static_cast<int>(m_queue.size()); }

    // Ends the message on screen as its timer would; the next queued one follows.
    void expireCurrent();

Q_SIGNALS:
    void messageShown(const QString& text, SnackBar::Kind kind);
    void messageHidden(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showNext();
    void placeOverHost();

    QTimer m_timer;
    std::optional<Message> m_current;
    std::deque<Message> m_queue;
};
