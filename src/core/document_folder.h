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
    // The path of a PDF named `baseName` in the folder. A name made from what the server sent (an
    // invoice number such as "FA/2025/7") keeps its letters, digits, '-', '_' and '.'; anything
    // else becomes '-', so that the file lands in the folder itself, under a name any disk takes.
    QString pdfPath(QString baseName) const {
        for (QChar& character : baseName)
            if (!character.isLetterOrNumber() && !QStringView(u"-_.").contains(character))
                character = u'-';
        return m_path + u'/' + baseName + QStringLiteral(".pdf");
    }

private:
    QString m_path;
};
