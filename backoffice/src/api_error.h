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

    Status status() const { return m_status; }
    const QString &detail() const { return m_detail; }

private:
    Status m_status;
    QString m_detail;
};
