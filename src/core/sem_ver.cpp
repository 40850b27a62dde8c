#include "core/sem_ver.h"

#include "core/app_error.h"


#include <algorithm>
#include <optional>
#include <utility>

namespace {

bool isNumeric(const QString& identifier) {
    return std::all_of(identifier.begin(), identifier.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Both numeric, without leading zeros: the longer is the greater, else the text decides.
std::strong_ordering compareNumbers(const QString& left, const QString& right) {
    if (left.size() != right.size())
        return left.size() <=> right.size();
    return QString::compare(left, right) <=> 0;
}

std::strong_ordering compareIdentifiers(const QString& left, const QString& right) {
    const bool leftNumeric = isNumeric(left);
    const bool rightNumeric = isNumeric(right);
    if (leftNumeric && rightNumeric)
        return compareNumbers(left, right);
    if (leftNumeric != rightNumeric)
        return leftNumeric ? std::strong_ordering::less : std::strong_ordering::greater;
    // Identifiers are ASCII, so the UTF-16 order is the ASCII order.
    return QString::compare(left, right, Qt::CaseSensitive) <=> 0;
}

bool isIdentifierCharacter(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'-';
}

// Dot-separated identifiers, each non-empty and made of [0-9A-Za-z-]; with numbersWithoutZeros,
// a numeric one has no leading zero (pre-release identifiers).
std::optional<QStringList> identifiers(QStringView text, bool numbersWithoutZeros) {
    QStringList parts;
    for (QStringView part : text.split(u'.')) {
        if (part.isEmpty() || !std::all_of(part.begin(), part.end(), isIdentifierCharacter))
            return std::nullopt;
        const bool numeric = std::all_of(part.begin(), part.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        if (numbersWithoutZeros && numeric && part.size() > 1 && part.front() == u'0')
            return std::nullopt;
        parts << part.toString();
    }
    return parts;
}

} // namespace

// Read by hand rather than with a regular expression: the version is read while the login screen
// is built, and the regular expression engine would be loaded and compiled for it.
SemVer SemVer::parse(const QString& text) {
    const auto unreadable = [&text] { return AppError(QStringLiteral("Numéro de version illisible : « %1 »").arg(text)); };
    QStringView rest(text);
    if (const qsizetype plus = rest.indexOf(u'+'); plus >= 0) {
        if (!identifiers(rest.mid(plus + 1), false))
            throw unreadable();
        rest = rest.left(plus);
    }
    SemVer version;
    version.m_text = text;
    if (const qsizetype dash = rest.indexOf(u'-'); dash >= 0) {
        const std::optional<QStringList> preRelease = identifiers(rest.mid(dash + 1), true);
        if (!preRelease)
            throw unreadable();
        version.m_preRelease = *preRelease;
        rest = rest.left(dash);
    }
    const std::optional<QStringList> numbers = identifiers(rest, true);
    if (!numbers || numbers->size() != 3 || !std::all_of(numbers->begin(), numbers->end(), isNumeric))
        throw unreadable();
    version.m_major = (*numbers)[0];
    version.m_minor = (*numbers)[1];
    version.m_patch = (*numbers)[2];
    return version;
}

std::strong_ordering SemVer::operator<=>(const SemVer& other) const {
    for (const auto& [mine, theirs] : {std::pair{&m_major, &other.m_major}, std::pair{&m_minor, &other.m_minor},
                                       std::pair{&m_patch, &other.m_patch}}) {
        if (const auto order = compareNumbers(*mine, *theirs); order != 0)
            return order;
    }
    // A release comes after every pre-release of the same numbers.
    if (m_preRelease.isEmpty() || other.m_preRelease.isEmpty())
        return m_preRelease.isEmpty() <=> other.m_preRelease.isEmpty();
    for (qsizetype i = 0; i < m_preRelease.size() && i < other.m_preRelease.size(); ++i) {
        if (const auto order = compareIdentifiers(m_preRelease[i], other.m_preRelease[i]); order != 0)
            return order;
    }
    return m_preRelease.size() <=> other.m_preRelease.size();
}
