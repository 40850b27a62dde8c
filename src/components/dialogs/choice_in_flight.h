#pragma once

#include "controllers/app_controller.h"
#include "core/controller_registry.h"

// A picker's chosen entry being fetched again from the server: the progress bar is on and
// further choices wait for it. A picker closed while the answer is on its way must finish it
// too, since that answer will not come back to it.
class ChoiceInFlight {
public:
    explicit ChoiceInFlight(ControllerRegistry& registry) : m_registry(registry) {}

    // False while an earlier choice is still on its way.
    bool start() {
        if (m_active)
            return false;
        m_active = true;
        _setLoading(true);
        return true;
    }

    // The answer came, or the picker closed: the progress bar goes off. Nothing when no choice
    // is on its way.
    void finish() {
        if (!m_active)
            return;
        m_active = false;
        _setLoading(false);
    }

private:
    void _setLoading(bool loading) { m_registry.get<AppController>().setLoading(loading); }

    ControllerRegistry& m_registry;
    bool m_active = false;
};
