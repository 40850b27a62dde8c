#pragma once

#include <QHttpServerResponder>
#include <QString>

#include <stdexcept>

// A refusal the client must see: the status and the French "detail" text of the answer.
class ApiError : public std::runtime_error
{
public:
    using Status = QHttpServerResponder::StatusCode;

    ApiError(Status status, const QString &detail)
        : std::runtime_error(detail.toStdString()), m_status(status), m_detail(detail)
    {
    }

    static ApiError badRequest(const QString &detail) { return {Status::BadRequest, detail}; }
    static ApiError notFound(const QString &detail) { return {Status::NotFound, detail}; }
    static ApiError conflict(const QString &detail) { return {Status::Conflict, detail}; }
    // Well-formed JSON whose content cannot be taken (an amount that is not one).
    static ApiError unprocessable(const QString &detail) { return {Status::UnprocessableEntity, detail}; }

    // A piece of the request quoted in a detail: cut, so that a refusal never sends back more
    // than a line of what it received.
    static QString quoted(const QString &input)
    {
        constexpr qsizetype longest = 40;
        return QStringLiteral("« %1 »").arg(input.size() > longest ? input.left(longest) + QStringLiteral("…") : input);
    }

    Status status() const { return m_status; }
    const QString &detail() const { return m_detail; }

private:
    Status m_status;
    QString m_detail;
};
