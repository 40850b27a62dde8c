#pragma once

#include <QObject>

// Enter (either key) on a focused button presses it, as Space does, everywhere in the
// application: a cashier's hand is on Enter, and Qt gives Enter to a button only when it is a
// dialog's default one. Installed once on the application by the root window, for as long as
// it lives.
class EnterPressesButtons final : public QObject {
    Q_OBJECT
public:
    explicit EnterPressesButtons(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
