#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class ActionButton;

// The action bar under the invoice grid: five buttons, aligned to the right, each running what
// its function key (F1, F4, F6, F9, F12) runs, through `runKey`: the main window frame hands in
// its own key actions, so the buttons and the keys can never drift apart. Without `runKey` the
// buttons do nothing.
class ActionList final : public QWidget {
    Q_OBJECT
public:
    explicit ActionList(std::function<void(int key)> runKey, QWidget* parent = nullptr);

    // In bar order: F1, F4, F6, F9, F12.
    const QList<ActionButton*>& buttons() const { return m_buttons; }

private:
    QList<ActionButton*> m_buttons;
};
