/*
 * Reads the mail server's settings, refuses them as a whole when the URL or the sender is
 * unusable, and decides when encryption is compulsory.
 */
#include "services/smtp_settings.h"

#include "core/env.h"
#include "services/mail_address.h"

#include <QHostAddress>

std::optional<SmtpSettings> SmtpSettings::fromEnv(const Env& env) {
    SmtpSettings settings;
    settings.url = QUrl(env.value(urlKey).value_or(QString()).trimmed(), QUrl::StrictMode);
    settings.from = env.value(fromKey).value_or(QString()).trimmed();
    // User and password are not trimmed, unlike the two values above: a blank may belong to them.
    settings.user = env.value(userKey).value_or(QString());
    settings.password = env.value(passwordKey).value_or(QString());
    const QString scheme = settings.url.scheme();
    if (!settings.url.isValid() || (scheme != QLatin1String("smtp") && scheme != QLatin1String("smtps")) ||
        settings.url.host().isEmpty() || !MailAddress::isValid(settings.from))
        return std::nullopt;
    return settings;
}

bool SmtpSettings::requiresTls() const {
    const QString host = url.host();
    const bool loopback =
        host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
    return url.scheme() == QLatin1String("smtps") || !loopback;
}
