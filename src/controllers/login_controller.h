#pragma once

#include "core/app_error.h"
#include "core/focus_handle.h"
#include "core/observable.h"
#include "core/text_buffer.h"

#include <functional>

class ApiService;
class ControllerRegistry;

// State of the login screen: the two typed texts, the focus order of its three controls and
// the progress flag of the login request.
class LoginController final : public Observable {
    Q_OBJECT
public:
    explicit LoginController(ControllerRegistry& registry);

    TextBuffer usernameBuffer;
    TextBuffer passwordBuffer;
    FocusHandle usernameFocus;
    FocusHandle passwordFocus;
    FocusHandle loginButtonFocus;

    bool loading() const { return m_loading; }
    void setLoading(bool loading);

    // Password -> "Login" button, else user name -> password; at most one move per call.
    void nextFocus();

    // Sends the two texts as typed. A successful login stores the token (the root screen
    // follows it); a failure goes to onFailed. The
    // progress flag is on while the request runs and off after every outcome.
    void login(std::function<void(const AppError&)> onFailed);

private:
    ApiService& m_api;
    bool m_loading = false;
};
