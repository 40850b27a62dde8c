#pragma once

#include "core/app_error.h"
#include "gui/screen_services/snack_bar_service.h"

#include <QObject>
#include <QString>
#include <functional>

class ControllerRegistry;
class QWidget;

// What the screens of the client and article searches share: the outcomes of their lookup told
// on the screen whose message bar tells the cashier, and the picker of their matches opened over
// the screen the dialog controller gives for search lists. The lookups do the searching.
class SearchWithPicker : public QObject {
    Q_OBJECT
public:
    using ScreenRule = std::function<QWidget*()>;

protected:
    // `messageScreen` gives the screen whose message bar tells the cashier; `pickerScreen` the
    // screen the picker opens over (asked only when the picker opens).
    SearchWithPicker(ControllerRegistry& registry, ScreenRule messageScreen, ScreenRule pickerScreen,
                     QObject* parent);
    Q_DISABLE_COPY_MOVE(SearchWithPicker)

    ControllerRegistry& registry() const { return m_registry; }
    QWidget* messageScreen() const { return m_messageScreen(); }
    QWidget* pickerScreen() const { return m_pickerScreen(); }

    // Shows `noMatchText` as a notice when nothing matches, and the lookup's failures.
    template <typename Lookup> void tellNoMatchAndFailures(Lookup& lookup, const QString& noMatchText) {
        connect(&lookup, &Lookup::noMatch, this,
                [this, noMatchText] { SnackBarService::showNotice(messageScreen(), noMatchText); });
        connect(&lookup, &Lookup::failed, this,
                [this](const AppError& error) { SnackBarService::showError(messageScreen(), error); });
    }

private:
    ControllerRegistry& m_registry;
    ScreenRule m_messageScreen;
    ScreenRule m_pickerScreen;
};
