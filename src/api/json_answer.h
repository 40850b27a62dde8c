#pragma once

#include "core/json.h"

struct HttpAnswer;

// The JSON value of an answer's body, read without trusting the server.
namespace JsonAnswer {

// Values nested deeper than this are refused before they are built: copying or printing a
// value goes down its levels one call at a time, and a few thousand levels overflow the stack.
inline constexpr int maxDepth = 64;

// Decodes the body with the answer's character set and parses it. Throws AppError with the
// JSON reader's message when it is not JSON, and "Réponse du serveur illisible" when it is
// nested deeper than maxDepth.
Json parse(const HttpAnswer& answer);

} // namespace JsonAnswer
