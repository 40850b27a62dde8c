#pragma once

#include <QString>

#include <exception>
#include <optional>

// The one error object of the program: a failure carrying an optional message.
// Screens show and compare its text form, "Exception: " + message.
class AppError : public std::exception {
public:
    AppError() = default;
    explicit AppError(QString message) : m_message(std::move(message)) {}

    const std::optional<QString>& message() const { return m_message; }
    QString toString() const;
    const char* what() const noexcept override;

private:
    std::optional<QString> m_message;
    mutable QByteArray m_what;
};
