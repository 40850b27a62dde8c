/*
 * Loads libcurl at run time and hands out its functions as a table of pointers. loadLibrary()
 * yields either a complete table or the text of the problem, and load() keeps that result in a
 * static that answers later calls. A failure is kept like a success, so it is not retried before
 * the program restarts.
 */
#include "services/curl_library.h"

#include <QLibrary>
#include <QStringList>

#include <optional>
#include <type_traits>
#include <utility>

namespace {

struct Loaded {
    std::optional<CurlLibrary> library;
    QString problem;
};

Loaded loadLibrary() {
    // By its versioned name from the system's library folders, as the linker would have found it.
    QLibrary file(QStringLiteral("curl"), 4);
    if (!file.load())
        return {std::nullopt, file.errorString()};
    CurlLibrary curl;
    QStringList missing;
    // A missing function does not stop the loop of calls, so the message lists all the absent
    // names at once. The pointer type comes from the field, so the compiler cannot notice a name
    // paired with the wrong field.
    const auto resolve = [&](auto& function, const char* name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(file.resolve(name));
        if (!function)
            missing << QString::fromLatin1(name);
    };
    resolve(curl.easy_init, "curl_easy_init");
    resolve(curl.easy_setopt, "curl_easy_setopt");
    resolve(curl.easy_perform, "curl_easy_perform");
    resolve(curl.easy_getinfo, "curl_easy_getinfo");
    resolve(curl.easy_strerror, "curl_easy_strerror");
    resolve(curl.easy_cleanup, "curl_easy_cleanup");
    resolve(curl.slist_append, "curl_slist_append");
    resolve(curl.slist_free_all, "curl_slist_free_all");
    resolve(curl.mime_init, "curl_mime_init");
    resolve(curl.mime_addpart, "curl_mime_addpart");
    resolve(curl.mime_data, "curl_mime_data");
    resolve(curl.mime_type, "curl_mime_type");
    resolve(curl.mime_encoder, "curl_mime_encoder");
    resolve(curl.mime_filename, "curl_mime_filename");
    resolve(curl.mime_free, "curl_mime_free");
    decltype(&curl_global_init) globalInit = nullptr;
    resolve(globalInit, "curl_global_init");
    if (!missing.isEmpty())
        return {std::nullopt, QStringLiteral("libcurl sans %1").arg(missing.join(QStringLiteral(", ")))};
    // Reached only when every pointer was found. The static in load() makes this run once, before
    // a caller can use the table.
    globalInit(CURL_GLOBAL_DEFAULT);
    // The pointers outlive `file`: destroying a QLibrary does not unload the library.
    return {curl, {}};
}

} // namespace

const CurlLibrary* CurlLibrary::load(QString* problem) {
    // Loaded once, whichever thread sends first; the others wait for it.
    static const Loaded loaded = loadLibrary();
    if (!loaded.library && problem)
        *problem = loaded.problem;
    return loaded.library ? &*loaded.library : nullptr;
}
