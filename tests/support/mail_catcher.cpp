/*
 * Runs the mail catcher script as a child process and reads back what it stored, then splits a raw
 * message into headers and MIME parts. start() must succeed before url() means anything, because
 * the address comes from the first line the process prints. The process writes messages into a
 * temporary folder, which messages() reads afresh on every call. ReceivedMail uses the same header
 * reader twice, for the whole message and for each part.
 */
#include "support/mail_catcher.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// Headers up to the first blank line, folded lines joined; returns where the body starts.
qsizetype readHeaders(const QByteArray& raw, QList<std::pair<QByteArray, QByteArray>>& headers) {
    // For "A: 1\r\n\r\nhi" the blank line is found at 4 and the body starts at 8. Without a blank
    // line everything counts as headers and the returned position is the end, so the body is
    // empty.
    qsizetype end = raw.indexOf("\r\n\r\n");
    if (end < 0)
        end = raw.size();
    for (const QByteArray& line : raw.left(end).split('\n')) {
        const QByteArray trimmedEnd = line.endsWith('\r') ? line.chopped(1) : line;
        // A line starting with a space or tab continues the previous header, and is joined to its
        // value with a single space.
        if ((trimmedEnd.startsWith(' ') || trimmedEnd.startsWith('\t')) && !headers.isEmpty()) {
            headers.last().second += ' ' + trimmedEnd.trimmed();
            continue;
        }
        const qsizetype colon = trimmedEnd.indexOf(':');
        if (colon > 0)
            headers.append({trimmedEnd.left(colon).trimmed().toLower(), trimmedEnd.mid(colon + 1).trimmed()});
    }
    return qMin(end + 4, raw.size());
}

// Stored names are lower-case, hence the lowering of the name asked for. The first match wins; a
// missing header gives an empty value.
QByteArray headerOf(const QList<std::pair<QByteArray, QByteArray>>& headers, const QByteArray& name) {
    for (const auto& [key, value] : headers)
        if (key == name.toLower())
            return value;
    return {};
}

} // namespace

MailCatcher::MailCatcher(const QStringList& refused) : m_refused(refused) {}

MailCatcher::~MailCatcher() {
    // The process is ended here, before the members are destroyed, so it no longer writes to the
    // folder when that is removed.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool MailCatcher::start() {
    QStringList arguments{QStringLiteral(KORVELL_MAIL_CATCHER), QStringLiteral("--folder"), m_folder.path()};
    for (const QString& address : m_refused)
        arguments << QStringLiteral("--refuse") << address;
    // The Debian package of aiosmtpd belongs to the system's Python.
    m_process.start(QStringLiteral("/usr/bin/python3"), arguments);
    if (!m_process.waitForStarted(10000))
        return false;
    // Waiting for the process to end as well avoids sitting out the 20 seconds when the script
    // fails at once. The line read is then not an address, and the check below returns false.
    if (!QTest::qWaitFor([this] { return m_process.canReadLine() || m_process.state() == QProcess::NotRunning; },
                         20000))
        return false;
    m_address = QString::fromUtf8(m_process.readLine()).trimmed();
    return m_address.startsWith(QLatin1String("127.0.0.1:"));
}

QString MailCatcher::url() const { return QStringLiteral("smtp://") + m_address; }

QList<QByteArray> MailCatcher::messages() const {
    QList<QByteArray> messages;
    const QDir folder(m_folder.path());
    // The order of the messages is the order of their file names.
    for (const QString& name : folder.entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            messages.append(file.readAll());
    }
    return messages;
}

QByteArray ReceivedMail::Part::decoded() const {
    if (transferEncoding.toLower() != "base64")
        return body;
    // Base64 is sent in lines, so the line breaks are taken out before decoding.
    QByteArray compact = body;
    compact.replace("\r", "").replace("\n", "");
    return QByteArray::fromBase64(compact);
}

ReceivedMail::ReceivedMail(const QByteArray& raw) {
    const qsizetype bodyStart = readHeaders(raw, m_headers);
    const QByteArray contentType = header("Content-Type");
    const qsizetype boundaryAt = contentType.indexOf("boundary=");
    // A message without a boundary keeps its headers and has no parts.
    if (boundaryAt < 0)
        return;
    QByteArray boundary = contentType.mid(boundaryAt + 9);
    // A quoted boundary ends at its closing quote: for "ab" in quotes that quote is at 3, so 2
    // characters are kept from position 1. An unquoted one runs to the end of the header.
    if (boundary.startsWith('"'))
        boundary = boundary.mid(1, boundary.indexOf('"', 1) - 1);
    const QByteArray delimiter = "--" + boundary;
    const QList<QByteArray> pieces = raw.mid(bodyStart).split('\n');
    QByteArray current;
    bool inPart = false;
    const auto finishPart = [this](const QByteArray& text) {
        QList<std::pair<QByteArray, QByteArray>> headers;
        const qsizetype start = readHeaders(text, headers);
        QByteArray body = text.mid(start);
        // The line break before a delimiter belongs to the delimiter, but trailing breaks of the
        // content itself go too.
        while (body.endsWith('\n') || body.endsWith('\r'))
            body.chop(1);
        parts.append(Part{headerOf(headers, "Content-Type"), headerOf(headers, "Content-Disposition"),
                          headerOf(headers, "Content-Transfer-Encoding"), body});
    };
    for (const QByteArray& line : pieces) {
        const QByteArray bare = line.endsWith('\r') ? line.chopped(1) : line;
        // A delimiter line closes the part being read and opens the next, except the final one
        // ending in "--". Text before the first delimiter is ignored, as inPart is still false.
        if (bare.startsWith(delimiter)) {
            if (inPart)
                finishPart(current);
            current.clear();
            inPart = !bare.startsWith(delimiter + "--");
            continue;
        }
        if (inPart)
            current += line + '\n';
    }
}

QByteArray ReceivedMail::header(const QByteArray& name) const { return headerOf(m_headers, name); }
