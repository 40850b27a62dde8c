#include "api/json_answer.h"

#include "api/http_transport.h"
#include "core/app_error.h"

namespace {
struct TooDeep {};
} // namespace

namespace JsonAnswer {

Json parse(const HttpAnswer& answer) {
    const std::string text = HttpTransport::decodeText(answer).toStdString();
    // The callback sees each object and array as it opens, before anything below it is read.
    const Json::parser_callback_t depthCheck = [](int depth, Json::parse_event_t event, Json&) {
        if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
            depth >= maxDepth)
            throw TooDeep();
        return true;
    };
    try {
        return Json::parse(text, depthCheck);
    } catch (const TooDeep&) {
        throw AppError(QStringLiteral("Réponse du serveur illisible"));
    } catch (const Json::exception& error) {
        throw AppError(QString::fromUtf8(error.what()));
    }
}

} // namespace JsonAnswer
