#include "controllers/token_controller.h"

#include "core/key_value_store.h"

std::unique_ptr<TokenController>& TokenController::slot() {
    static std::unique_ptr<TokenController> instance;
    return instance;
}

TokenController& TokenController::instance() {
    auto& current = slot();
    if (!current)
        current.reset(new TokenController);
    return *current;
}

void TokenController::resetInstance() { slot().reset(); }

void TokenController::setToken(const QString& token) {
    KeyValueStore::instance().setValue(QStringLiteral("token"), token);
    m_token = token;
    notifyListeners();
}
