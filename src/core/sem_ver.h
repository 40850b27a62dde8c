#pragma once

#include <QString>
#include <QStringList>

#include <compare>

// A semantic version, major.minor.patch with optional pre-release ("-beta.2") and build
// ("+exp.sha") parts, ordered by Semantic Versioning precedence: build metadata takes no part
// in the order, and a pre-release comes before its release. The text it was read from is kept
// as it was, for file names, addresses and messages.
class SemVer final {
public:
    // Throws AppError when the text is not a semantic version.
    static SemVer parse(const QString& text);

    const QString& text() const { return m_text; }

    // Precedence: equal versions may differ in their build metadata.
    std::strong_ordering operator<=>(const SemVer& other) const;
    bool operator==(const SemVer& other) const { return (*this <=> other) == 0; }

private:
    SemVer() = default;

    QString m_text;
    // Digits without leading zeros, so that numbers of any length compare by size then text.
    QString m_major;
    QString m_minor;
    QString m_patch;
    QStringList m_preRelease;
};
