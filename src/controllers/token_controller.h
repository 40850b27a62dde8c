#pragma once

#include "core/observable.h"

#include <QString>
#include <optional>

class ControllerRegistry;
class KeyValueStore;

// The one owner of the session token. Absent at every start: a token stored by an earlier run
// is never loaded, so every run begins at the login screen. Requests read the token here, a
// login sets it and a refused session clears it; the root screen follows it.
class TokenController final : public Observable {
    Q_OBJECT
public:
    static inline const QString storeKey = QStringLiteral("token");

    explicit TokenController(ControllerRegistry& registry);

    const std::optional<QString>& token() const { return m_token; }
    // The token as a request sends it: empty when there is none.
    QString bearerToken() const { return m_token.value_or(QString()); }
    // Stores the token in the key-value store under "token", keeps it and notifies.
    void setToken(const QString& token);
    // The session is over: the key-value store is emptied and the token becomes absent; the
    // watchers are told only when there was a token.
    void clear();

private:
    KeyValueStore& m_store;
    std::optional<QString> m_token;
};
