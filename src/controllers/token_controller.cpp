/*
 * Keeps the store and the memory in step; clear() empties the store even when no token is held, as
 * an earlier run may have left one.
 */
#include "controllers/token_controller.h"

#include "core/controller_registry.h"
#include "core/key_value_store.h"

TokenController::TokenController(ControllerRegistry& registry) : m_store(registry.get<KeyValueStore>()) {}

void TokenController::setToken(const QString& token) {
    m_store.setValue(storeKey, token);
    m_token = token;
    notifyListeners();
}

void TokenController::clear() {
    m_store.clear();
    if (!m_token)
        return;
    m_token.reset();
    notifyListeners();
}
