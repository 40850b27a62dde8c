#pragma once

#include "core/app_error.h"

#include <QByteArray>
#include <QList>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QNetworkAccessManager;
class QNetworkReply;
class QObject;

// What the answer is expected to be; it sets how large it may be and how long the call may last.
enum class AnswerKind {
    Json, // at most 16 MB, the whole call within the deadline
    Pdf,  // at most 64 MB, four times the deadline
};

struct HttpRequest {
    QByteArray method; // "GET", "POST" or "PUT"
    QUrl url;
    // Sent in this order.
    QList<std::pair<QByteArray, QByteArray>> headers;
    std::optional<QByteArray> body;
    // The request changes data on the server (a payment, a save). When it may have reached the
    // server but no answer came back, nobody knows whether the server acted, and the failure
    // says so with unknownOutcomeText instead of a transport message.
    bool changesData = false;
    AnswerKind answerKind = AnswerKind::Json;
};

struct HttpAnswer {
    int status = 0;
    QByteArray contentType;
    QByteArray body;
    // When the call must be over: reading the body into a value counts against it too.
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
};

// Sends the program's requests; the controller registry holds the one instance. Exactly one of
// the two callbacks runs, on the thread of the event loop, unless `context` is destroyed first:
// then the request is aborted and nothing runs. An answer with any HTTP status is an answer;
// only a request that got none (refused connection, unknown host, time-out) is a failure, and
// so is an answer larger than its kind allows, stopped as soon as it is seen to be.
//
// Two clocks stop a call with lateText: the silence time-out, started again by every byte that
// moves, and the deadline of the whole call, which a server sending a byte now and then cannot
// push back. An answer that has arrived never loses to a time-out, even when the thread was too
// busy to read it when the clock ran out; the answer carries the deadline, for its reader.
//
// Only GET requests are resent by the HTTP layer when a kept-alive connection turns out to be
// closed. Every other request is sent at most once, each on a connection of its own: when the
// connection is cut after the request left, the server may have acted, and sending it again
// could record a payment twice.
class HttpTransport final {
public:
    // The failure of a request that changes data when it may have reached the server but got no
    // answer.
    static inline const QString unknownOutcomeText =
        QStringLiteral("Le serveur n'a pas confirmé : vérifiez avant de recommencer.");

    static inline const QString tooLargeText = QStringLiteral("Réponse du serveur trop volumineuse");

    // The failure of a call that ran out of time, receiving or reading its answer.
    static inline const QString lateText = QStringLiteral("Le serveur n'a pas répondu à temps");

    HttpTransport();
    ~HttpTransport();
    Q_DISABLE_COPY_MOVE(HttpTransport)

    void send(QObject* context, const HttpRequest& request, std::function<void(const HttpAnswer&)> onAnswer,
              std::function<void(const AppError&)> onFailed);

    // How long a request may go without receiving anything before it fails; 15 s unless changed.
    void setTimeout(std::chrono::milliseconds silence) { m_timeout = silence; }
    std::chrono::milliseconds timeout() const { return m_timeout; }
    // How long a whole call may last; 30 s unless changed, PDFs four times as long.
    void setDeadline(std::chrono::milliseconds deadline) { m_deadline = deadline; }

    // The manager of the GET requests, for a transfer that streams its answer instead of waiting
    // for it whole (an installer); its redirects never leave the origin.
    QNetworkAccessManager& readingAccessManager() { return *m_readingManager; }

    // The answer's text: decoded with the character set its Content-Type names, UTF-8 when it
    // names none or one that is unknown.
    static QString decodeText(const HttpAnswer& answer);

private:
    QNetworkReply* start(const HttpRequest& request);

    // GET requests: connections to the back-office are reused.
    std::unique_ptr<QNetworkAccessManager> m_readingManager;
    // Requests that are sent at most once. Each asks for its connection to be closed after the
    // answer, so none is ever sent on a kept-alive connection that the server may have dropped
    // meanwhile: a cut connection then always means that the request itself was cut.
    std::unique_ptr<QNetworkAccessManager> m_submittingManager;
    std::chrono::milliseconds m_timeout{15000};
    std::chrono::milliseconds m_deadline{30000};
};
