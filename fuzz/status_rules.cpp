// The status rules on any status and body: the first two bytes give the status (0 to 999), the
// third the rule, the rest is the body. A rule gives a result or an AppError, nothing else.
#include "api/http_transport.h"
#include "api/json_answer.h"
#include "api/status_rules.h"
#include "core/app_error.h"

#include <array>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3)
        return 0;
    static constexpr std::array rules = {StatusRules::failFrom500, StatusRules::failFrom500AbsentOn404,
                                         StatusRules::failFrom400, StatusRules::failFrom400KeepingSession};
    const int status = (data[0] << 8 | data[1]) % 1000;
    const StatusRule& rule = rules[data[2] % rules.size()];
    const HttpAnswer answer{status, QByteArrayLiteral("application/json"),
                            QByteArray(reinterpret_cast<const char*>(data + 3), qsizetype(size - 3))};
    try {
        const Json body = JsonAnswer::parse(answer);
        (void)applyStatusRule(rule, status, body, [] {});
    } catch (const AppError& error) {
        (void)error.toString();
    }
    return 0;
}
