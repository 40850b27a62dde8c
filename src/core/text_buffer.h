#pragma once

#include <QObject>
#include <QString>

// The text of one input field, readable and settable from controllers.
// An input bound to it (ui_kit/bindings.h) follows it both ways.
class TextBuffer final : public QObject {
    Q_OBJECT
public:
    explicit TextBuffer(QString text = {}, QObject* parent = nullptr)
        : QObject(parent), m_text(std::move(text)) {}

    const QString& text() const { return m_text; }
    void setText(const QString& text) {
        if (text == m_text)
            return;
        m_text = text;
        Q_EMIT textChanged(m_text);
    }
    void clear() { setText({}); }

Q_SIGNALS:
    void textChanged(const QString& text);

private:
    QString m_text;
};
