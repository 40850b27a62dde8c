/*
 * Sorts a server address into three cases: an unusable one throws an AppError, plain http to
 * another machine gives a warning text, and https or this machine gives nullopt.
 */
#include "api/back_office_url.h"

#include "core/app_error.h"

#include <QHostAddress>
#include <QUrl>

namespace BackOfficeUrl {

std::optional<QString> check(const QString& url) {
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    if (!parsed.isValid() || (scheme != u"http" && scheme != u"https") || parsed.host().isEmpty())
        throw AppError(QStringLiteral("APP_FACTURATION_URL doit être une adresse http:// ou https:// avec un serveur"));
    if (scheme == u"https")
        return std::nullopt;
    const QString host = parsed.host();
    // A host name makes a null QHostAddress, which is not loopback, so "localhost" needs its own
    // comparison.
    if (host.compare(u"localhost", Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback())
        return std::nullopt;
    return QStringLiteral("Attention : APP_FACTURATION_URL est en http ; le mot de passe passera en clair jusqu'à ") +
           host + QStringLiteral(". Utilisez https.");
}

} // namespace BackOfficeUrl
