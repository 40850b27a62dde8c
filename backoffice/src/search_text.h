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
