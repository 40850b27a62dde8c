#pragma once

#include <QMap>
#include <QString>
#include <optional>

// The small persistent store of texts (the session token lives here under "token").
// Kept as a JSON object in a file that only its owner may read or write. The controller
// registry holds the store of this user.
class KeyValueStore final {
public:
    // The store of this user, in the user's configuration folder.
    KeyValueStore() : KeyValueStore(defaultPath()) {}
    explicit KeyValueStore(QString filePath);
    Q_DISABLE_COPY_MOVE(KeyValueStore)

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
