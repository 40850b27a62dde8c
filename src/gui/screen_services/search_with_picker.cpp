/*
 * Stores the two screen rules without calling them; each is evaluated later, whenever a screen is
 * needed.
 */
#include "gui/screen_services/search_with_picker.h"

SearchWithPicker::SearchWithPicker(ControllerRegistry& registry, ScreenRule messageScreen,
                                   ScreenRule pickerScreen, QObject* parent)
    : QObject(parent), m_registry(registry), m_messageScreen(std::move(messageScreen)),
      m_pickerScreen(std::move(pickerScreen)) {}
