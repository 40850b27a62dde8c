#pragma once

#include "core/observable.h"

#include <QString>

#include <memory>
#include <optional>

// Holds the session token of this run. Absent at every start: a token stored by an earlier
// run is never loaded, so every run begins at the login screen. One instance per process.
class TokenController : public Observable {
    Q_OBJECT
public:
    static TokenController& instance();
    // Drops the process-wide instance so that a test starts from a fresh one.
    static void resetInstance();

    const std::optional<QString>& token() const { return m_token; }
    // Stores the token in the key-value store under "token", keeps it and notifies.
    void setToken(const QString& token);

private:
    TokenController() = default;
    static std::unique_ptr<TokenController>& slot();

    std::optional<QString> m_token;
};
