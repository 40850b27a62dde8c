#pragma once

#include "api/api_service.h"
#include "core/focus_handle.h"
#include "core/observable.h"
#include "core/text_buffer.h"

#include <functional>
#include <optional>

// State of the login screen: the two typed texts, the focus order of its three controls and
// the progress flag of the login request.
class LoginController : public Observable {
    Q_OBJECT
public:
    LoginController() = default;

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
    // follows it); a failure, including a missing server address, goes to onFailed. The
    // progress flag is on while the request runs and off after every outcome.
    void login(std::function<void(const AppError&)> onFailed);

private:
    // Built on first use: the server address may be missing, and that must be reported
    // where the login is tried rather than stop the program.
    const ApiService& apiService();

    std::optional<ApiService> m_apiService;
    bool m_loading = false;
};
