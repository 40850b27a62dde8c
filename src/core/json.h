#pragma once

#include <nlohmann/json.hpp>

// Ordered so that written bodies keep their members in the order the server expects;
// nlohmann tells integers from floats, which the record readers rely on.
using Json = nlohmann::ordered_json;
