/*
 * Turns the text of an environment file into a key/value table and refuses one the program cannot
 * start with. Control runs from load, which reads the file as UTF-8, through fromText to parse.
 * Lines that parse cannot split are skipped silently; the errors are thrown by its callers.
 */
#include "core/env.h"

#include "core/app_error.h"

#include <QFile>

namespace {
QString unquoted(QString value) {
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}
} // namespace

QHash<QString, QString> Env::parse(const QString& text) {
    QHash<QString, QString> entries;
    const auto lines = text.split(u'\n');
    for (const QString& rawLine : lines) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype equals = line.indexOf(u'=');
        // Covers a line without "=" (-1) and one with an empty key (0). Splitting at the first "="
        // leaves later ones in the value: A=b=c gives b=c.
        if (equals <= 0)
            continue;
        // Quotes come off after trimming, so blanks inside them survive. A repeated key keeps its
        // last value.
        entries.insert(line.left(equals).trimmed(), unquoted(line.mid(equals + 1).trimmed()));
    }
    return entries;
}

Env Env::load(const QString& path) {
    QFile file(path);
    if (!file.exists())
        throw AppError(QStringLiteral("Fichier d'environnement introuvable : %1").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("Fichier d'environnement illisible : %1").arg(path));
    return fromText(QString::fromUtf8(file.readAll()));
}

Env Env::fromText(const QString& text) {
    Env env(parse(text));
    if (env.m_entries.isEmpty())
        throw AppError(QStringLiteral("Fichier d'environnement vide"));
    if (env.backOfficeUrl().isEmpty())
        throw AppError(QStringLiteral("%1 absent du fichier d'environnement").arg(backOfficeUrlKey));
    return env;
}

std::optional<QString> Env::value(const QString& key) const {
    const auto found = m_entries.constFind(key);
    if (found == m_entries.constEnd())
        return std::nullopt;
    return *found;
}
