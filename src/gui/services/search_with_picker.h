#pragma once

#include "services/latest_search.h"

#include <QObject>
#include <chrono>
#include <functional>

class ControllerRegistry;
class QWidget;

// What the client and article searches share: the latest of the searches typed, answered on
// the screen whose message bar tells the cashier, its matches offered in a picker opened over
// the screen the dialog controller gives for search lists, and the program's busy state while
// a search waits for the server.
class SearchWithPicker : public QObject {
    Q_OBJECT
public:
    using ScreenRule = std::function<QWidget*()>;

    // The pause before the request is sent; tests shorten it.
    void setDelay(std::chrono::milliseconds delay) { m_latest.setDelay(delay); }

protected:
    // `messageScreen` gives the screen whose message bar tells the cashier; `pickerScreen` the
    // screen the picker opens over (asked only when the picker opens).
    SearchWithPicker(ControllerRegistry& registry, ScreenRule messageScreen, ScreenRule pickerScreen,
                     std::chrono::milliseconds delay, QObject* parent);
    Q_DISABLE_COPY_MOVE(SearchWithPicker)

    ControllerRegistry& registry() const { return m_registry; }
    QWidget* messageScreen() const { return m_messageScreen(); }
    QWidget* pickerScreen() const { return m_pickerScreen(); }
    LatestSearch& latest() { return m_latest; }
    void setLoading(bool loading);

private:
    ControllerRegistry& m_registry;
    ScreenRule m_messageScreen;
    ScreenRule m_pickerScreen;
    LatestSearch m_latest;
};
