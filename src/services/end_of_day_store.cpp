/*
 * Keeps one JSON file per register and day, reading or writing the sheet held in it. load and save
 * both build the path with pathFor, so a sheet is found again only with the same folder, number
 * and date. A missing file is a normal empty result, while a file that cannot be read or written
 * is thrown as an AppError with a French message.
 */
#include "services/end_of_day_store.h"

#include "core/app_error.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// The file's own format number: a later program that changes the layout can tell the files.
constexpr int formatVersion = 1;

} // namespace

QString EndOfDayStore::defaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/fin-de-journee");
}

QString EndOfDayStore::pathFor(qint64 cashRegisterNumber, const QDate& day) const {
    return m_folder + QStringLiteral("/caisse-") + QString::number(cashRegisterNumber) + u'-' +
           day.toString(Qt::ISODate) + QStringLiteral(".json");
}

std::optional<EndOfDaySheet> EndOfDayStore::load(qint64 cashRegisterNumber, const QDate& day) const {
    QFile file(pathFor(cashRegisterNumber, day));
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("Feuille de caisse illisible (") + file.errorString() + u')');
    // The last argument turns parse exceptions off: malformed or empty text gives a discarded
    // value, caught by the test below.
    const Json document = Json::parse(file.readAll().toStdString(), nullptr, false);
    if (document.is_discarded() || !document.is_object() || !document.contains("sheet"))
        throw AppError(QStringLiteral("Feuille de caisse illisible : ") + file.fileName());
    try {
        return EndOfDaySheet::fromJson(document["sheet"]);
    } catch (const AppError& error) {
        // Rethrown with the prefix used for the other unreadable cases; an error without a message
        // leaves the prefix alone.
        throw AppError(QStringLiteral("Feuille de caisse illisible : ") + error.message().value_or(QString()));
    }
}

void EndOfDayStore::save(qint64 cashRegisterNumber, const QDate& day, const EndOfDaySheet& sheet) const {
    const auto failed = [](const QString& reason) {
        return AppError(QStringLiteral("Feuille de caisse non enregistrée : ") + reason);
    };
    // mkpath creates missing parents too, and succeeds when the folder is already there.
    if (!QDir().mkpath(m_folder))
        throw failed(QStringLiteral("dossier ") + m_folder + QStringLiteral(" impossible à créer"));
    // load reads back only the sheet; the format, register and date are stored beside it without
    // being compared with the file name.
    const Json document{{"format", formatVersion},
                        {"cash_register", cashRegisterNumber},
                        {"date", day.toString(Qt::ISODate).toStdString()},
                        {"sheet", sheet.toJson()}};
    const QByteArray bytes = QByteArray::fromStdString(document.dump(2)) + '\n';
    QSaveFile file(pathFor(cashRegisterNumber, day));
    if (!file.open(QIODevice::WriteOnly))
        throw failed(file.errorString());
    // The bytes are flushed before the commit so that a write cut short is seen here.
    if (file.write(bytes) != bytes.size() || !file.flush() || !file.commit())
        throw failed(file.errorString());
}
