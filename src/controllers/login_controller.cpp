#include "controllers/login_controller.h"

#include "api/api_service.h"
#include "controllers/token_controller.h"
#include "core/controller_registry.h"

LoginController::LoginController(ControllerRegistry& registry) : m_api(registry.get<ApiService>()) {
    // A session that ends brings the login screen back: the password typed for it must not be
    // there for the next person at the till to send again.
    TokenController& tokens = registry.get<TokenController>();
    connect(&tokens, &Observable::changed, this, [this, &tokens] {
        if (!tokens.token())
            passwordBuffer.setText(QString());
    });
}

void LoginController::setLoading(bool loading) {
    m_loading = loading;
    notifyListeners();
}

void LoginController::nextFocus() {
    if (passwordFocus.hasFocus()) {
        passwordFocus.unfocus();
        loginButtonFocus.requestFocus();
    } else if (usernameFocus.hasFocus()) {
        usernameFocus.unfocus();
        passwordFocus.requestFocus();
    }
}

void LoginController::login(std::function<void(const AppError&)> onFailed) {
    setLoading(true);
    // The controller is the request's context: it outlives the screen, so the progress flag is
    // cleared even when the answer comes after the screen has gone.
    m_api.login(
        this, usernameBuffer.text(), passwordBuffer.text(), [this] { setLoading(false); },
        [this, onFailed](const AppError& error) {
            setLoading(false);
            onFailed(error);
        });
}
