#pragma once

#include <QString>
#include <optional>

// The back-office base URL named by the environment file, checked once at start-up.
namespace BackOfficeUrl {

// Throws AppError when the URL is not an http or https address with a host: the program must
// not send the cashier's password and token anywhere else (a file, another protocol).
// Returns a warning for the console when the URL is plain http to a host other than this
// machine, where the password would cross the network in the clear.
std::optional<QString> check(const QString& url);

} // namespace BackOfficeUrl
