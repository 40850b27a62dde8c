#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The project's mail catcher (scripts/mail_catcher.py) started for a test: a real SMTP server
// on 127.0.0.1 that keeps each accepted message as a file. Stopped with the object.
class MailCatcher {
public:
    // Mail to a `refused` address is refused with 550.
    explicit MailCatcher(const QStringList& refused = {});
    ~MailCatcher();

    // Starts the server and waits until it listens; false when it did not.
    bool start();
    // "smtp://127.0.0.1:<port>"
    QString url() const;
    // The messages received so far, oldest first, each with the envelope headers X-MailFrom
    // and X-RcptTo in front.
    QList<QByteArray> messages() const;

private:
    QStringList m_refused;
    QTemporaryDir m_folder;
    QProcess m_process;
    QString m_address;
};

// A received message, read just enough for the tests: its headers and its MIME parts.
struct ReceivedMail {
    struct Part {
        QByteArray contentType;
        QByteArray contentDisposition;
        QByteArray transferEncoding;
        QByteArray body; // as sent (still encoded)
        // The body decoded from base64 when it was so encoded, else as sent.
        QByteArray decoded() const;
    };

    explicit ReceivedMail(const QByteArray& raw);

    QByteArray header(const QByteArray& name) const;
    QList<Part> parts;

private:
    QList<std::pair<QByteArray, QByteArray>> m_headers;
};
