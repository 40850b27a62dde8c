#pragma once

#include "core/json.h"

#include <functional>
#include <optional>

// How an answer's status is turned into a result or an error. Each operation of ApiService
// names one rule; the rules differ only in three points, so they are data, not code.
enum class ExpiryOrder {
    // A 401 always clears the key-value store, then the expired-token check runs.
    ClearFirst,
    // The check runs first; the store is cleared only when it does not raise.
    CheckFirst,
};

struct StatusRule {
    // Statuses from this one up raise an error with the body's "detail" member.
    int errorFrom;
    // How a 401 is checked for an expired session; absent: no check, no clearing.
    std::optional<ExpiryOrder> expiry;
    // A 404 gives an absent result instead of an error or a record.
    bool notFoundIsAbsent = false;
};

namespace StatusRules {
inline constexpr StatusRule A{500, ExpiryOrder::ClearFirst};
inline constexpr StatusRule A404{500, ExpiryOrder::ClearFirst, true};
inline constexpr StatusRule ACc{500, ExpiryOrder::CheckFirst};
inline constexpr StatusRule B{400, ExpiryOrder::ClearFirst};
inline constexpr StatusRule BCc{400, ExpiryOrder::CheckFirst};
inline constexpr StatusRule D{400, std::nullopt};
} // namespace StatusRules

enum class StatusOutcome {
    ReadResult, // the body is the operation's result
    Absent,     // the operation's result is absent
};

// Applies `rule` to an answer whose body is already decoded. Throws AppError for an error
// status ("detail" member as message) or an expired session ("Reconnectez-vous").
// `clearStore` clears the whole key-value store when the rule asks for it.
StatusOutcome applyStatusRule(const StatusRule& rule, int status, const Json& body,
                              const std::function<void()>& clearStore);

// The key-value store of this user cleared, as an expired session asks.
void clearKeyValueStore();
