#include "controllers/login_controller.h"

#include "api/api_service.h"
#include "controllers/token_controller.h"
#include "core/controller_registry.h"

#include <QPointer>

#include <memory>
#include <optional>

LoginController::LoginController(ControllerRegistry& registry) : m_api(registry.get<ApiService>()) {
    // A session that ends brings the login screen back: the password typed for it must not be
    // there for the next person at the till to send again.
    TokenController& tokens = registry.get<TokenController>();
    connect(&tokens, &Observable::changed, this, [this, &tokens] {
        if (!tokens.token())
            passwordBuffer.setText(QString());
    });
}

// A request whose answer comes after the controller is gone ends without telling anyone.
class LoginController::RequestUnderWay final {
public:
    explicit RequestUnderWay(LoginController& controller) : m_controller(&controller) {
        if (controller.m_requestsUnderWay++ == 0)
            controller.notifyListeners();
    }
    ~RequestUnderWay() {
        if (m_controller && --m_controller->m_requestsUnderWay == 0)
            m_controller->notifyListeners();
    }
    RequestUnderWay(const RequestUnderWay&) = delete;
    RequestUnderWay& operator=(const RequestUnderWay&) = delete;

private:
    QPointer<LoginController> m_controller;
};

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
    // The controller is the request's context: it outlives the screen, so the request ends, and
    // the progress flag with it, even when the answer comes after the screen has gone. Both
    // outcomes share the request's token; it goes with the one that runs.
    auto request = std::make_shared<std::optional<RequestUnderWay>>();
    request->emplace(*this);
    m_api.login(
        this, usernameBuffer.text(), passwordBuffer.text(), [request] { request->reset(); },
        [request, onFailed](const AppError& error) {
            request->reset();
            onFailed(error);
        });
}
