/*
 * Turns an answer's status and decoded body into an outcome or a thrown AppError. The session
 * check comes first, then the error threshold, then the absent case, so a 404 can be Absent only
 * under a rule whose errorFrom is above 404.
 */
#include "api/status_rules.h"

#include "core/app_error.h"

namespace {
constexpr int unauthorized = 401;
constexpr int notFound = 404;

// The error of an error status: the body's "detail" member as message, none when absent.
AppError detailError(const Json& body) {
    if (!body.is_object())
        return AppError();
    const auto detail = body.find("detail");
    if (detail == body.end() || detail->is_null())
        return AppError();
    if (detail->is_string())
        return AppError(QString::fromStdString(detail->get<std::string>()));
    // A detail that is a list, object or number becomes its JSON text.
    return AppError(QString::fromStdString(detail->dump()));
}

bool reportsExpiredToken(const Json& body) {
    if (!body.is_object())
        return false;
    const auto message = body.find("message");
    return message != body.end() && message->is_string() &&
           message->get<std::string>() == "Token : Expired token";
}
} // namespace

StatusOutcome applyStatusRule(const StatusRule& rule, int status, const Json& body,
                              const std::function<void()>& endSession) {
    if (status == unauthorized && rule.endsSessionOn401) {
        endSession();
        // Any other 401 goes on with the session already ended: failFrom400 throws its detail,
        // failFrom500 returns ReadResult.
        if (reportsExpiredToken(body))
            throw AppError(QStringLiteral("Reconnectez-vous"));
    }
    if (status >= rule.errorFrom)
        throw detailError(body);
    if (status == notFound && rule.notFoundIsAbsent)
        return StatusOutcome::Absent;
    return StatusOutcome::ReadResult;
}
