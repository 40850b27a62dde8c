#include "core/number_text.h"

#include "core/app_error.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace NumberText {

namespace {

// From this magnitude on, numbers are written in exponent form.
constexpr double kExponentFormFrom = 1e21;

// Enough fractional digits to write any double exactly: its lowest bit is at most 2^-1074,
// whose decimal expansion has 1074 digits after the point.
constexpr int kExactFractionDigits = 1074;

bool isAsciiDigit(QChar ch) { return ch >= u'0' && ch <= u'9'; }

// Non-finite values are written as the program has always shown them.
QString nonFiniteText(double value) {
    if (std::isnan(value))
        return QStringLiteral("NaN");
    return value < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
}

// Shortest round-trip digits of a finite, non-zero magnitude and the position of the decimal
// point relative to them: value = 0.<digits> * 10^pointPosition.
struct ShortestDigits {
    std::string digits;
    int pointPosition = 0;
};

ShortestDigits shortestDigits(double magnitude) {
    std::array<char, 64> buffer{};
    const auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude, std::chars_format::scientific);
    Q_ASSERT(error == std::errc());
    const std::string scientific(buffer.data(), end); // "d.ddde+XX" or "de-XX"
    const auto exponentAt = scientific.find('e');
    ShortestDigits result;
    for (std::size_t i = 0; i < exponentAt; ++i) {
        if (scientific[i] != '.')
            result.digits += scientific[i];
    }
    result.pointPosition = std::stoi(scientific.substr(exponentAt + 1)) + 1;
    return result;
}

QString exponentText(const ShortestDigits& shortest) {
    std::string text(1, shortest.digits.front());
    if (shortest.digits.size() > 1)
        text += '.' + shortest.digits.substr(1);
    const int exponent = shortest.pointPosition - 1;
    text += exponent < 0 ? "e-" : "e+";
    text += std::to_string(std::abs(exponent));
    return QString::fromStdString(text);
}

QString plainText(const ShortestDigits& shortest) {
    const auto& digits = shortest.digits;
    const int count = static_cast<int>(digits.size());
    const int point = shortest.pointPosition;
    std::string text;
    if (point <= 0)
        text = "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
    else if (point >= count)
        text = digits + std::string(static_cast<std::size_t>(point - count), '0') + ".0";
    else
        text = digits.substr(0, static_cast<std::size_t>(point)) + '.' + digits.substr(static_cast<std::size_t>(point));
    return QString::fromStdString(text);
}

// Adds one unit in the last digit of a text made of digits and at most one ".".
void incrementLastDigit(std::string& number) {
    for (auto it = number.rbegin(); it != number.rend(); ++it) {
        if (*it == '.')
            continue;
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    number.insert(number.begin(), '1');
}

// Grammar of a number: optional sign, digits with an optional decimal point (at least one
// digit in all), optional exponent made of "e" or "E", an optional sign and digits.
bool isNumberText(const QString& text) {
    qsizetype i = 0;
    const qsizetype size = text.size();
    if (i < size && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    qsizetype mantissaDigits = 0;
    while (i < size && isAsciiDigit(text[i])) {
        ++i;
        ++mantissaDigits;
    }
    if (i < size && text[i] == u'.') {
        ++i;
        while (i < size && isAsciiDigit(text[i])) {
            ++i;
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0)
        return false;
    if (i < size && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < size && (text[i] == u'+' || text[i] == u'-'))
            ++i;
        const qsizetype exponentStart = i;
        while (i < size && isAsciiDigit(text[i]))
            ++i;
        if (i == exponentStart)
            return false;
    }
    return i == size;
}

bool isIntegerText(const QString& text) {
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    if (i == text.size())
        return false;
    for (; i < text.size(); ++i) {
        if (!isAsciiDigit(text[i]))
            return false;
    }
    return true;
}

// std::from_chars reads no leading "+"; the grammar was checked before, so the text is ASCII.
template <typename T>
std::optional<T> readChecked(const QString& text) {
    std::string ascii = text.toStdString();
    if (ascii.front() == '+')
        ascii.erase(0, 1);
    T value{};
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    // A number outside the type's range is refused rather than read as an infinite, zero or
    // wrapped amount.
    if (error != std::errc() || end != ascii.data() + ascii.size())
        return std::nullopt;
    return value;
}

} // namespace

QString fromDouble(double value) {
    if (!std::isfinite(value))
        return nonFiniteText(value);
    if (value == 0)
        return std::signbit(value) ? QStringLiteral("-0.0") : QStringLiteral("0.0");
    const double magnitude = std::fabs(value);
    const ShortestDigits shortest = shortestDigits(magnitude);
    const bool plain = magnitude >= 1e-6 && magnitude < kExponentFormFrom;
    const QString text = plain ? plainText(shortest) : exponentText(shortest);
    return value < 0 ? u'-' + text : text;
}

QString twoDecimals(double value) {
    if (!std::isfinite(value) || std::fabs(value) >= kExponentFormFrom)
        return fromDouble(value);
    if (value == 0)
        return QStringLiteral("0.00");

    // The exact decimal expansion of the stored value, so that ties and near-ties are judged
    // on the value itself and not on a rounded text of it.
    std::array<char, 32 + kExactFractionDigits> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                                            std::chars_format::fixed, kExactFractionDigits);
    Q_ASSERT(error == std::errc());
    const std::string exact(buffer.data(), end);
    const auto point = exact.find('.');
    std::string rounded = exact.substr(0, point + 3);
    // The third decimal decides: 5 or more means at least half a cent, so away from zero.
    if (exact[point + 3] >= '5')
        incrementLastDigit(rounded);
    const QString text = QString::fromStdString(rounded);
    return value < 0 ? u'-' + text : text;
}

double parseNumber(const QString& text) {
    if (const auto value = tryParseNumber(text))
        return *value;
    throw AppError(QStringLiteral("Format de nombre invalide : \"%1\"").arg(text));
}

qint64 parseInteger(const QString& text) {
    if (const auto value = tryParseInteger(text))
        return *value;
    throw AppError(QStringLiteral("Format de nombre entier invalide : \"%1\"").arg(text));
}

std::optional<double> tryParseNumber(const QString& text) {
    if (!isNumberText(text))
        return std::nullopt;
    return readChecked<double>(text);
}

std::optional<qint64> tryParseInteger(const QString& text) {
    if (!isIntegerText(text))
        return std::nullopt;
    return readChecked<qint64>(text);
}

QString cutToTwoDecimals(const QString& text) {
    const qsizetype point = text.indexOf(u'.');
    if (point < 0)
        return text;
    QString padded = text;
    while (padded.size() - point - 1 < 2)
        padded += u'0';
    return padded.left(point + 3);
}

} // namespace NumberText
