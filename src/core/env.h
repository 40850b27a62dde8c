#pragma once

#include <QHash>
#include <QString>

#include <optional>

// The process-wide table of the environment file (.env) installed beside the program.
// Lines are KEY=VALUE; blank lines and lines starting with '#' are skipped, and a value
// wrapped in matching single or double quotes loses its quotes.
class Env {
public:
    // Throws AppError when the file is missing or holds no entry.
    static void load(const QString& path);
    static void loadFromText(const QString& text);
    static bool isLoaded();
    static std::optional<QString> value(const QString& key);
    // Forgets the table, as before start-up; for tests.
    static void reset();

    static QHash<QString, QString> parse(const QString& text);
};
