#pragma once

#include <QStandardPaths>
#include <QString>

// Where the documents the cashier saves as PDF go: "Korvell" in the user's documents folder.
// The registry holds the one of the program; tests point it elsewhere.
class DocumentFolder final {
public:
    DocumentFolder()
        : m_path(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Korvell")) {}

    const QString& path() const { return m_path; }
    void setPath(QString path) { m_path = std::move(path); }
    // The path of a PDF named `baseName` in the folder.
    QString pdfPath(const QString& baseName) const { return m_path + u'/' + baseName + QStringLiteral(".pdf"); }

private:
    QString m_path;
};
