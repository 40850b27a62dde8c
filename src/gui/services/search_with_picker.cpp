/*
 * Sets up the shared base of the searches with its two screen rules and its delayed latest search,
 * and passes the busy state on to the program-wide AppController.
 */
#include "gui/services/search_with_picker.h"

#include "controllers/app_controller.h"
#include "core/controller_registry.h"

SearchWithPicker::SearchWithPicker(ControllerRegistry& registry, ScreenRule messageScreen, ScreenRule pickerScreen,
                                   std::chrono::milliseconds delay, QObject* parent)
    : QObject(parent), m_registry(registry), m_messageScreen(std::move(messageScreen)),
      m_pickerScreen(std::move(pickerScreen)), m_latest(delay, this) {}

void SearchWithPicker::setLoading(bool loading) { m_registry.get<AppController>().setLoading(loading); }
