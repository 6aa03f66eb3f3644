// CurlLibrary: libcurl opened on the first web request rather than linked, so that a process
// which never goes online (every headless command) does not load curl and the thirty libraries
// of TLS, Kerberos and LDAP behind it at start.
#pragma once

#include <curl/curl.h>

namespace lf {

struct CurlLibrary {
    decltype(&curl_global_init) global_init;
    decltype(&curl_easy_init) easy_init;
    decltype(&curl_easy_setopt) easy_setopt;
    decltype(&curl_easy_getinfo) easy_getinfo;
    decltype(&curl_easy_cleanup) easy_cleanup;
    decltype(&curl_easy_strerror) easy_strerror;
    decltype(&curl_multi_init) multi_init;
    decltype(&curl_multi_add_handle) multi_add_handle;
    decltype(&curl_multi_remove_handle) multi_remove_handle;
    decltype(&curl_multi_perform) multi_perform;
    decltype(&curl_multi_info_read) multi_info_read;
    decltype(&curl_multi_cleanup) multi_cleanup;

    // Opened and initialised once per process; a library that is missing or lacks a function
    // throws std::runtime_error naming the file and the function.
    static const CurlLibrary& get();
};

}  // namespace lf
