/*
 * Keeps answers in a hash and their names in a queue, so that a repeated request can be answered
 * from memory and the oldest entry dropped once capacity is passed. checkKey is a separate static
 * step; replay and remember do not call it.
 */
#include "idempotency_store.h"

#include "api_error.h"

#include <QCryptographicHash>

#include <algorithm>

namespace {
constexpr qsizetype longestKey = 200;

QByteArray digest(const QByteArray &request)
{
    return QCryptographicHash::hash(request, QCryptographicHash::Sha256);
}
}  // namespace

QByteArray IdempotencyStore::storeKey(qint64 userId, const QByteArray &key)
{
    // The number contains no space, so the first one ends the user id and two users sending the
    // same key get different names.
    return QByteArray::number(userId) + ' ' + key;
}

void IdempotencyStore::checkKey(const QByteArray &key)
{
    const bool printable = std::all_of(key.begin(), key.end(), [](char c) { return c > ' ' && c < 127; });
    if (key.size() > longestKey || !printable)
        throw ApiError::badRequest(
            QStringLiteral("En-tête Idempotency-Key invalide : %1 caractères imprimables au plus").arg(longestKey));
}

std::optional<IdempotencyStore::Answer> IdempotencyStore::replay(qint64 userId, const QByteArray &key,
                                                                 const QByteArray &request) const
{
    const auto entry = m_entries.constFind(storeKey(userId, key));
    if (entry == m_entries.constEnd())
        return std::nullopt;
    if (entry->requestDigest != digest(request))
        throw ApiError(ApiError::Status::UnprocessableEntity,
                       QStringLiteral("Cette clé d'idempotence a déjà servi pour une autre demande"));
    return entry->answer;
}

void IdempotencyStore::remember(qint64 userId, const QByteArray &key, const QByteArray &request, Answer answer)
{
    const QByteArray name = storeKey(userId, key);
    // The first answer stays. Returning here also keeps each name in m_order once, so removing the
    // front drops exactly one entry.
    if (m_entries.contains(name))
        return;
    m_entries.insert(name, Entry{digest(request), std::move(answer)});
    m_order.push_back(name);
    while (qsizetype(m_order.size()) > m_capacity) {
        m_entries.remove(m_order.front());
        m_order.pop_front();
    }
}
