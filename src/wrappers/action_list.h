#pragma once

#include <QList>
#include <QWidget>

class ActionButton;

// The action bar under the invoice grid: five buttons, aligned to the right, each running what
// its function key (F1, F4, F6, F9, F12) runs in the main window frame around the bar, so the
// buttons and the keys can never drift apart. Outside a frame the buttons do nothing.
class ActionList : public QWidget {
    Q_OBJECT
public:
    explicit ActionList(QWidget* parent = nullptr);

    // In bar order: F1, F4, F6, F9, F12.
    const QList<ActionButton*>& buttons() const { return m_buttons; }

private:
    void _runKeyAction(int key);

    QList<ActionButton*> m_buttons;
};
