// The number texts: any text is read or refused, and every normal double written as text reads
// back as the same double.
#include "core/app_error.h"
#include "core/number_text.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void writeAndReadBack(double value) {
    const QString written = NumberText::fromDouble(value);
    (void)NumberText::twoDecimals(value);
    // Infinities and NaN have no number text; subnormal texts (5e-324) are refused when read,
    // as out of range.
    if (!std::isnormal(value))
        return;
    const std::optional<double> readBack = NumberText::tryParseNumber(written);
    if (!readBack || *readBack != value)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const std::optional<double> number = NumberText::tryParseNumber(text))
        writeAndReadBack(*number);
    (void)NumberText::tryParseInteger(text);
    (void)NumberText::cutToTwoDecimals(text);
    if (size >= sizeof(double)) {
        double raw = 0;
        std::memcpy(&raw, data, sizeof raw);
        writeAndReadBack(raw);
    }
    return 0;
}
