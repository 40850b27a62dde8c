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

    // A login request is on its way; off again when the last one sent has ended, however it
    // ended.
    bool loading() const { return m_requestsUnderWay > 0; }

    // Password -> "Login" button, else user name -> password; at most one move per call.
    void nextFocus();

    // Sends the two texts as typed. A successful login stores the token (the root screen
    // follows it); a failure goes to onFailed.
    void login(std::function<void(const AppError&)> onFailed);

private:
    // Held by a login request while it runs: counts it in loading().
    class RequestUnderWay;

    ApiService& m_api;
    int m_requestsUnderWay = 0;
};
