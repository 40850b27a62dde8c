// The environment file as start-up reads it: the entries, then the back-office URL's check.
// Each ends with a value or an AppError.
#include "api/back_office_url.h"
#include "core/app_error.h"
#include "core/env.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const Env env = Env::fromText(text);
        (void)BackOfficeUrl::check(env.backOfficeUrl());
    } catch (const AppError& error) {
        (void)error.toString();
    }
    return 0;
}
