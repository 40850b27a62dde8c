/*
 * Matches an address against one pattern, then applies the length and dot rules that the pattern
 * leaves open.
 */
#include "services/mail_address.h"

#include <QRegularExpression>

namespace MailAddress {

bool isValid(const QString& address) {
    static const QRegularExpression form(QStringLiteral(
        R"(^[A-Za-z0-9.!#$%&'*+/=?^_`{|}~-]+@[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?(?:\.[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?)+$)"));
    return address.size() <= 254 && form.match(address).hasMatch() && !address.startsWith(QLatin1Char('.')) &&
           !address.contains(QStringLiteral("..")) && !address.contains(QStringLiteral(".@"));
}

} // namespace MailAddress
