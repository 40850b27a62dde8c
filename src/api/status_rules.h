#pragma once

#include "core/json.h"

#include <functional>

// How an answer's status is turned into a result or an error. Each operation of ApiService
// names one rule; the rules differ only in three points, so they are data, not code.
struct StatusRule {
    // Statuses from this one up raise an error with the body's "detail" member.
    int errorFrom;
    // Whether a 401 ends the session: the token is cleared, and an answer that reports an
    // expired token raises "Reconnectez-vous". A 401 that reports something else goes on to
    // the other points of the rule.
    bool endsSessionOn401;
    // A 404 gives an absent result instead of an error or a record.
    bool notFoundIsAbsent = false;
};

namespace StatusRules {
// Reads: only a server error (500 and up) fails.
inline constexpr StatusRule failFrom500{.errorFrom = 500, .endsSessionOn401 = true};
// Reads of one record by its key: a 404 means there is no such record.
inline constexpr StatusRule failFrom500AbsentOn404{
    .errorFrom = 500, .endsSessionOn401 = true, .notFoundIsAbsent = true};
// Reads and writes where any refusal (400 and up) fails.
inline constexpr StatusRule failFrom400{.errorFrom = 400, .endsSessionOn401 = true};
// The login itself and the payment: any refusal fails, a 401 is only a refusal.
inline constexpr StatusRule failFrom400KeepingSession{.errorFrom = 400, .endsSessionOn401 = false};
} // namespace StatusRules

enum class StatusOutcome {
    ReadResult, // the body is the operation's result
    Absent,     // the operation's result is absent
};

// Applies `rule` to an answer whose body is already decoded. Throws AppError for an error
// status ("detail" member as message) or an expired session ("Reconnectez-vous").
// `endSession` runs when the rule ends the session on this answer.
StatusOutcome applyStatusRule(const StatusRule& rule, int status, const Json& body,
                              const std::function<void()>& endSession);
