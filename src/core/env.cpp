#include "core/env.h"

#include "core/app_error.h"

#include <QFile>

namespace {
std::optional<QHash<QString, QString>>& table() {
    static std::optional<QHash<QString, QString>> instance;
    return instance;
}

QString unquoted(QString value) {
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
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
        if (equals <= 0)
            continue;
        entries.insert(line.left(equals).trimmed(), unquoted(line.mid(equals + 1).trimmed()));
    }
    return entries;
}

void Env::load(const QString& path) {
    QFile file(path);
    if (!file.exists())
        throw AppError(QStringLiteral("Fichier d'environnement introuvable : %1").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("Fichier d'environnement illisible : %1").arg(path));
    loadFromText(QString::fromUtf8(file.readAll()));
}

void Env::loadFromText(const QString& text) {
    auto entries = parse(text);
    if (entries.isEmpty())
        throw AppError(QStringLiteral("Fichier d'environnement vide"));
    table() = std::move(entries);
}

bool Env::isLoaded() { return table().has_value(); }

std::optional<QString> Env::value(const QString& key) {
    if (!table() || !table()->contains(key))
        return std::nullopt;
    return table()->value(key);
}

void Env::reset() { table().reset(); }
