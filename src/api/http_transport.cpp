#include "api/http_transport.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStringDecoder>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <memory>

namespace {
struct AnswerLimits {
    qint64 maxBytes;
    std::chrono::milliseconds deadline;
};

AnswerLimits limitsOf(AnswerKind kind, std::chrono::milliseconds callDeadline) {
    constexpr qint64 megabyte = 1024 * 1024;
    if (kind == AnswerKind::Pdf)
        return {64 * megabyte, 4 * callDeadline};
    return {16 * megabyte, callDeadline};
}

// Why the program itself stopped a request.
enum class Stop { None, Cancelled, TimedOut, TooLarge };

std::unique_ptr<QNetworkAccessManager> newManager() {
    auto manager = std::make_unique<QNetworkAccessManager>();
    // The bearer token must never follow a redirect to another server.
    manager->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
    return manager;
}

// The body of a request sent at most once. The HTTP layer resends a request whose connection
// was closed before the answer by rewinding its body; this body cannot be rewound, so the
// request fails (ContentReSendError) instead of reaching the server a second time.
class OneShotBody final : public QIODevice {
public:
    explicit OneShotBody(QByteArray bytes) : m_bytes(std::move(bytes)) { open(QIODevice::ReadOnly); }

    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    qint64 bytesAvailable() const override { return m_bytes.size() - m_read + QIODevice::bytesAvailable(); }
    bool atEnd() const override { return m_read == m_bytes.size(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 count = std::min(maxSize, m_bytes.size() - m_read);
        std::memcpy(data, m_bytes.constData() + m_read, size_t(count));
        m_read += count;
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_read = 0;
};

// Failures that happen before a single byte of the request could leave the program.
bool requestNeverLeft(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::ProtocolInvalidOperationError:
        return true;
    default:
        return false;
    }
}

// Errors of the connection itself (refused, unknown host, reset, proxy); the others belong to
// an HTTP status and leave a readable answer.
bool isConnectionError(QNetworkReply::NetworkError error) {
    return error > QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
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

HttpTransport::HttpTransport() : m_readingManager(newManager()), m_submittingManager(newManager()) {}

HttpTransport::~HttpTransport() = default;

QNetworkReply* HttpTransport::start(const HttpRequest& request) {
    QNetworkRequest networkRequest(request.url);
    for (const auto& [name, value] : request.headers)
        networkRequest.setRawHeader(name, value);
    if (request.method == "GET")
        return m_readingManager->get(networkRequest);
    networkRequest.setRawHeader(QByteArrayLiteral("Connection"), QByteArrayLiteral("close"));
    // Unbuffered, so that the HTTP layer reads the body from the device itself and cannot
    // rewind a copy. An empty body still carries "Content-Length: 0", which every server
    // expects on POST and PUT.
    const QByteArray bytes = request.body.value_or(QByteArray());
    networkRequest.setHeader(QNetworkRequest::ContentLengthHeader, bytes.size());
    networkRequest.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    auto* body = new OneShotBody(bytes);
    QNetworkReply* reply = m_submittingManager->sendCustomRequest(networkRequest, request.method, body);
    body->setParent(reply);
    return reply;
}

void HttpTransport::send(QObject* context, const HttpRequest& request,
                         std::function<void(const HttpAnswer&)> onAnswer,
                         std::function<void(const AppError&)> onFailed) {
    Q_ASSERT(onAnswer && onFailed);
    QNetworkReply* reply = start(request);
    const AnswerLimits limits = limitsOf(request.answerKind, m_deadline);
    // Lives as long as the last of the connections below.
    auto stop = std::make_shared<Stop>(Stop::None);
    const auto stopFor = [reply, stop](Stop reason) {
        if (*stop != Stop::None || reply->isFinished())
            return;
        *stop = reason;
        reply->abort();
    };
    QPointer<QObject> guard(context);
    if (context)
        QObject::connect(context, &QObject::destroyed, reply, [stopFor] { stopFor(Stop::Cancelled); });

    // A clock that ran out decides behind the events already waiting: when the thread was busy
    // (a large answer being read), the answer may be among them and then wins.
    const auto expire = [reply, stopFor] {
        QMetaObject::invokeMethod(reply, [stopFor] { stopFor(Stop::TimedOut); }, Qt::QueuedConnection);
    };
    auto* silence = new QTimer(reply);
    silence->setSingleShot(true);
    QObject::connect(silence, &QTimer::timeout, reply, expire);
    const auto restart = [silence] { silence->start(); };
    QObject::connect(reply, &QNetworkReply::uploadProgress, silence, restart);
    QObject::connect(reply, &QNetworkReply::downloadProgress, silence, restart);
    silence->start(m_timeout);
    QTimer::singleShot(limits.deadline, reply, expire);
    const auto deadline = std::chrono::steady_clock::now() + limits.deadline;

    // A body too large is stopped when its announced length is seen, or else as it streams in.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, stopFor, limits] {
        bool known = false;
        const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && length > limits.maxBytes)
            stopFor(Stop::TooLarge);
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [stopFor, limits](qint64 received, qint64) {
        if (received > limits.maxBytes)
            stopFor(Stop::TooLarge);
    });

    QObject::connect(
        reply, &QNetworkReply::finished, reply,
        [reply, stop, guard, deadline, hadContext = context != nullptr, changesData = request.changesData,
         onAnswer = std::move(onAnswer), onFailed = std::move(onFailed)] {
            reply->deleteLater();
            if (*stop == Stop::Cancelled || (hadContext && !guard))
                return;
            if (*stop == Stop::TooLarge) {
                onFailed(AppError(tooLargeText));
                return;
            }
            const bool timedOut = *stop == Stop::TimedOut;
            const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            const bool answered = status.isValid() && !timedOut && !isConnectionError(reply->error());
            if (!answered && changesData && (timedOut || !requestNeverLeft(reply->error()))) {
                onFailed(AppError(unknownOutcomeText));
                return;
            }
            if (timedOut) {
                onFailed(AppError(lateText));
                return;
            }
            if (!answered) {
                onFailed(
                    AppError(QStringLiteral("Impossible de joindre le serveur : ") + reply->errorString()));
                return;
            }
            onAnswer(HttpAnswer{status.toInt(), reply->rawHeader("Content-Type"), reply->readAll(), deadline});
        });
}

QString HttpTransport::decodeText(const HttpAnswer& answer) {
    const QByteArray charset = charsetOf(answer.contentType);
    QStringDecoder decoder(charset.isEmpty() ? QByteArrayLiteral("UTF-8") : charset);
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Utf8);
    return decoder.decode(answer.body);
}
