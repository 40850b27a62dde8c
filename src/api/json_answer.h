#pragma once

#include "core/app_error.h"
#include "core/json.h"

struct HttpAnswer;

// The JSON value of an answer's body, read without trusting the server.
namespace JsonAnswer {

// Values nested deeper than this are refused before they are built: copying or printing a
// value goes down its levels one call at a time, and a few thousand levels overflow the stack.
inline constexpr int maxDepth = 64;

// An answer that cannot be read: not JSON, or nested deeper than maxDepth. Its message is for
// the cashier, "Réponse du serveur illisible (HTTP <status>)"; the reader's own text, in English
// and quoting the server's bytes, is kept apart for the console.
class Unreadable final : public AppError {
public:
    Unreadable(int status, QString reason);
    const QString& reason() const { return m_reason; }

private:
    QString m_reason;
};

// Decodes the body with the answer's character set and parses it into a value that keeps the
// members in their order and tells integers from floats, in one pass whose time grows with the
// body's length. Throws Unreadable, or AppError with HttpTransport::lateText when the answer's
// deadline passes before the end: a hostile answer then frees the thread reading it.
Json parse(const HttpAnswer& answer);

} // namespace JsonAnswer
