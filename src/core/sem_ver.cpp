#include "core/sem_ver.h"

#include "core/app_error.h"

#include <QRegularExpression>

#include <algorithm>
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

const QRegularExpression& grammar() {
    static const QRegularExpression expression(QStringLiteral(
        R"(^(0|[1-9]\d*)\.(0|[1-9]\d*)\.(0|[1-9]\d*))"
        R"((?:-((?:0|[1-9]\d*|\d*[a-zA-Z-][0-9a-zA-Z-]*)(?:\.(?:0|[1-9]\d*|\d*[a-zA-Z-][0-9a-zA-Z-]*))*))?)"
        R"((?:\+([0-9a-zA-Z-]+(?:\.[0-9a-zA-Z-]+)*))?$)"));
    return expression;
}

} // namespace

SemVer SemVer::parse(const QString& text) {
    const QRegularExpressionMatch match = grammar().match(text);
    if (!match.hasMatch())
        throw AppError(QStringLiteral("Numéro de version illisible : « %1 »").arg(text));
    SemVer version;
    version.m_text = text;
    version.m_major = match.captured(1);
    version.m_minor = match.captured(2);
    version.m_patch = match.captured(3);
    if (match.hasCaptured(4))
        version.m_preRelease = match.captured(4).split(u'.');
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
