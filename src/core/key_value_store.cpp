#include "core/key_value_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>

namespace {
// Makes the folder and each missing parent readable, writable and enterable by their owner
// only. QDir::mkpath makes them 0777 less the umask: open to everyone under umask 000, so that
// anyone could replace the session file.
void makeOwnerOnlyFolder(const QString& folder) {
    const QFileInfo info(folder);
    if (info.exists())
        return;
    makeOwnerOnlyFolder(info.absolutePath());
    QDir().mkdir(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
} // namespace

KeyValueStore::KeyValueStore(QString filePath) : m_filePath(std::move(filePath)) {
    load();
}

QString KeyValueStore::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           QStringLiteral("/session.json");
}

std::optional<QString> KeyValueStore::value(const QString& key) const {
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return std::nullopt;
    return *it;
}

void KeyValueStore::setValue(const QString& key, const QString& value) {
    m_values.insert(key, value);
    save();
}

void KeyValueStore::clear() {
    m_values.clear();
    save();
}

void KeyValueStore::load() {
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    for (auto it = object.begin(); it != object.end(); ++it)
        m_values.insert(it.key(), it.value().toString());
}

void KeyValueStore::save() const {
    makeOwnerOnlyFolder(QFileInfo(m_filePath).absolutePath());
    QJsonObject object;
    for (auto it = m_values.begin(); it != m_values.end(); ++it)
        object.insert(it.key(), it.value());
    QSaveFile file(m_filePath);
    // The store holds the session token: nobody but its owner may read it.
    if (!file.open(QIODevice::WriteOnly)) {
        QTextStream(stderr) << "Impossible d'écrire le fichier de session " << m_filePath << Qt::endl;
        return;
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QJsonDocument(object).toJson(QJsonDocument::Compact));
    if (!file.commit())
        QTextStream(stderr) << "Impossible d'écrire le fichier de session " << m_filePath << Qt::endl;
}
