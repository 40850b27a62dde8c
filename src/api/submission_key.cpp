/*
 * Makes random UUID keys and replaces them inside the shared bytes, so every copy sees the
 * renewal.
 */
#include "api/submission_key.h"

#include <QUuid>

namespace {
QByteArray freshKey() {
    return QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
}
} // namespace

SubmissionKey::SubmissionKey() : m_value(std::make_shared<QByteArray>(freshKey())) {}

void SubmissionKey::renew() {
    *m_value = freshKey();
}
