#pragma once

#include <QString>
#include <QStringList>

// Matching of search texts typed at the cash desk: case and accents do not matter.
namespace search_text {

inline QString folded(const QString &text)
{
    QString result;
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    result.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            result.append(c.toCaseFolded());
    }
    return result.simplified();
}

// The text a record is searched by: its searched fields, folded and joined. Stored with the
// record when it is written, so that a search reads it instead of folding the whole catalogue.
inline QString searchText(const QStringList &fields)
{
    return folded(fields.join(QLatin1Char(' ')));
}

// The folded words of a query, at most `limit` of them.
inline QStringList queryWords(const QString &query, int limit = 8)
{
    return folded(query).split(QLatin1Char(' '), Qt::SkipEmptyParts).mid(0, limit);
}

// An SQL condition holding every word in `column` (one bound value per word, in order); true
// when there is no word. Only the column name, given by the caller, is written into the text.
inline QString containsEveryWord(const QString &column, qsizetype wordCount)
{
    QStringList parts;
    for (qsizetype i = 0; i < wordCount; ++i)
        parts << QStringLiteral("instr(%1, ?) > 0").arg(column);
    return parts.isEmpty() ? QStringLiteral("1") : parts.join(QStringLiteral(" AND "));
}

// True when every word of the query appears in one of the fields.
inline bool matches(const QString &query, const QStringList &fields)
{
    const QString haystack = folded(fields.join(QLatin1Char(' ')));
    const QStringList words = folded(query).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &word : words) {
        if (!haystack.contains(word))
            return false;
    }
    return true;
}

}  // namespace search_text
