#include "api/http_transport.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStringDecoder>
#include <QTimer>
#include <memory>

namespace {
std::chrono::milliseconds requestTimeout{15000};

QNetworkAccessManager& manager() {
    // One per process, so that connections to the back-office are reused; owned by the
    // application object and created again if a later application object needs one.
    static QPointer<QNetworkAccessManager> instance;
    if (!instance) {
        instance = new QNetworkAccessManager(QCoreApplication::instance());
        // The bearer token must never follow a redirect to another server.
        instance->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
    }
    return *instance;
}

// Errors of the connection itself (refused, unknown host, reset, proxy); the others belong to
// an HTTP status and leave a readable answer.
bool isConnectionError(QNetworkReply::NetworkError error) {
    return error > QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
}

QNetworkReply* start(const HttpRequest& request) {
    QNetworkRequest networkRequest(request.url);
    for (const auto& [name, value] : request.headers)
        networkRequest.setRawHeader(name, value);
    if (request.method == "GET")
        return manager().get(networkRequest);
    // An empty body still carries "Content-Length: 0", which every server expects on POST and PUT.
    return manager().sendCustomRequest(networkRequest, request.method, request.body.value_or(QByteArray()));
}

QByteArray charsetOf(const QByteArray& contentType) {
    const auto parameters = contentType.split(';');
    for (const QByteArray& parameter : parameters) {
        const QByteArray trimmed = parameter.trimmed();
        if (trimmed.toLower().startsWith("charset=")) {
            QByteArray name = trimmed.mid(8).trimmed();
            if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
                name = name.mid(1, name.size() - 2);
            return name;
        }
    }
    return {};
}
} // namespace

namespace HttpTransport {

void send(QObject* context, const HttpRequest& request, std::function<void(const HttpAnswer&)> onAnswer,
          std::function<void(const AppError&)> onFailed) {
    Q_ASSERT(onAnswer && onFailed);
    QNetworkReply* reply = start(request);
    // Both flags live as long as the last of the connections below.
    auto cancelled = std::make_shared<bool>(false);
    auto timedOut = std::make_shared<bool>(false);
    QPointer<QObject> guard(context);
    if (context) {
        QObject::connect(context, &QObject::destroyed, reply, [reply, cancelled] {
            *cancelled = true;
            reply->abort();
        });
    }
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, reply, [reply, timedOut] {
        *timedOut = true;
        reply->abort();
    });
    // The time-out counts silence, not the whole transfer: a large PDF arriving slowly is kept.
    const auto restart = [timer] { timer->start(); };
    QObject::connect(reply, &QNetworkReply::downloadProgress, timer, restart);
    QObject::connect(reply, &QNetworkReply::uploadProgress, timer, restart);
    timer->start(requestTimeout);

    QObject::connect(
        reply, &QNetworkReply::finished, reply,
        [reply, cancelled, timedOut, guard, hadContext = context != nullptr, onAnswer = std::move(onAnswer),
         onFailed = std::move(onFailed)] {
            reply->deleteLater();
            if (*cancelled || (hadContext && !guard))
                return;
            if (*timedOut) {
                onFailed(AppError(QStringLiteral("Le serveur n'a pas répondu à temps")));
                return;
            }
            const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            if (!status.isValid() || isConnectionError(reply->error())) {
                onFailed(
                    AppError(QStringLiteral("Impossible de joindre le serveur : ") + reply->errorString()));
                return;
            }
            onAnswer(HttpAnswer{status.toInt(), reply->rawHeader("Content-Type"), reply->readAll()});
        });
}

void setTimeout(std::chrono::milliseconds timeout) {
    requestTimeout = timeout;
}

QString decodeText(const HttpAnswer& answer) {
    const QByteArray charset = charsetOf(answer.contentType);
    QStringDecoder decoder(charset.isEmpty() ? QByteArrayLiteral("UTF-8") : charset);
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Utf8);
    return decoder.decode(answer.body);
}

} // namespace HttpTransport
