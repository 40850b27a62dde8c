#pragma once

#include <QMap>
#include <QString>

#include <optional>

// The small persistent store of texts (the session token lives here under "token").
// Kept as a JSON object in a file that only its owner may read or write.
class KeyValueStore {
public:
    explicit KeyValueStore(QString filePath);

    // The store of this user, in the user's configuration folder.
    static KeyValueStore& instance();
    static QString defaultPath();

    std::optional<QString> value(const QString& key) const;
    void setValue(const QString& key, const QString& value);
    void clear();
    const QString& filePath() const { return m_filePath; }

private:
    void load();
    void save() const;

    QString m_filePath;
    QMap<QString, QString> m_values;
};
