#pragma once

#include <QString>

// The form of an e-mail address typed by the cashier.
namespace MailAddress {

// local@domain: a local part and a domain of at least two dot-separated labels, letters,
// digits and the usual signs only; no blank, no line break, no angle bracket, comma or
// semicolon (a second address or a header could hide behind them), 254 characters at most.
bool isValid(const QString& address);

} // namespace MailAddress
