/*
 * Builds the text form on demand; what() keeps the bytes in a member, so that the returned pointer
 * stays valid after the call.
 */
#include "core/app_error.h"

QString AppError::toString() const {
    return m_message ? QStringLiteral("Exception: ") + *m_message : QStringLiteral("Exception");
}

const char* AppError::what() const noexcept {
    m_what = toString().toUtf8();
    return m_what.constData();
}
