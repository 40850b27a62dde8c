#pragma once

#include <QByteArray>
#include <QHash>
#include <QHttpServerResponse>

#include <deque>
#include <optional>

// The first answer of each action that changed data, by the client's "Idempotency-Key", so that
// a retry whose first attempt was carried out (its answer lost on the way) gets that answer again
// instead of recording a payment or an invoice twice. Only answers of actions that were carried
// out are kept: a refused request changed nothing, so its retry is simply handled again.
// Keys belong to the cashier who sent them. Kept in memory, the latest `capacity` keys.
class IdempotencyStore
{
public:
    struct Answer
    {
        QHttpServerResponse::StatusCode status;
        QByteArray mimeType;
        QByteArray body;
    };

    explicit IdempotencyStore(qsizetype capacity = 10000) : m_capacity(capacity) {}

    // The answer kept for this key, absent when the key is new. Throws ApiError (422) when the
    // key came with another request: a key names one action, never two.
    std::optional<Answer> replay(qint64 userId, const QByteArray &key, const QByteArray &request) const;
    void remember(qint64 userId, const QByteArray &key, const QByteArray &request, Answer answer);

    // A key is a short printable text (a UUID in practice); anything else is refused (400).
    static void checkKey(const QByteArray &key);

private:
    struct Entry
    {
        QByteArray requestDigest;
        Answer answer;
    };
    static QByteArray storeKey(qint64 userId, const QByteArray &key);

    qsizetype m_capacity;
    QHash<QByteArray, Entry> m_entries;
    std::deque<QByteArray> m_order;  // oldest first
};
