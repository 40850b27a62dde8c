#pragma once

#include <curl/curl.h>

#include <QString>

// The libcurl functions the mailer uses, loaded the first time a mail is sent rather than with
// the program: libcurl brings a dozen TLS, Kerberos and directory libraries whose loading cost
// every start-up some 13 ms of CPU and 5 MB of memory that only the invoice e-mail needs.
struct CurlLibrary {
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_perform) easy_perform = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
    decltype(&curl_mime_init) mime_init = nullptr;
    decltype(&curl_mime_addpart) mime_addpart = nullptr;
    decltype(&curl_mime_data) mime_data = nullptr;
    decltype(&curl_mime_type) mime_type = nullptr;
    decltype(&curl_mime_encoder) mime_encoder = nullptr;
    decltype(&curl_mime_filename) mime_filename = nullptr;
    decltype(&curl_mime_free) mime_free = nullptr;

    // The system's libcurl, loaded and initialised on the first call (from any thread) and kept
    // for the life of the process; null when it cannot be loaded, with why in `problem`.
    static const CurlLibrary* load(QString* problem);
};
