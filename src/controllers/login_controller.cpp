#include "controllers/login_controller.h"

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

const ApiService& LoginController::apiService() {
    if (!m_apiService)
        m_apiService.emplace();
    return *m_apiService;
}

void LoginController::login(std::function<void(const AppError&)> onFailed) {
    setLoading(true);
    try {
        // The controller is the request's context: it outlives the screen, so the progress
        // flag is cleared even when the answer comes after the screen has gone.
        apiService().login(
            this, usernameBuffer.text(), passwordBuffer.text(), [this] { setLoading(false); },
            [this, onFailed](const AppError& error) {
                setLoading(false);
                onFailed(error);
            });
    } catch (const AppError& error) {
        setLoading(false);
        onFailed(error);
    }
}
