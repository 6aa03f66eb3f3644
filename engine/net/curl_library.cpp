/*
 * Opens libcurl with dlopen and fills a table of typed pointers to its functions. get() runs
 * open_library() on its first call; that binds each entry by name, then initialises curl through
 * the table just filled. A step that fails throws, so callers get a complete, initialised table or
 * none.
 */
#include "engine/net/curl_library.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace lf {

namespace {

constexpr const char* library_file = "libcurl.so.4";

// F is deduced from the table's field, so the symbol is cast to the signature curl's own header
// declares; dlsym itself looks only at the name.
template <class F>
void bind(void* library, F& function, const char* name) {
    void* symbol = dlsym(library, name);
    if (!symbol) throw std::runtime_error(std::string(library_file) + ": no function " + name);
    function = reinterpret_cast<F>(symbol);
}

CurlLibrary open_library() {
    void* library = dlopen(library_file, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        throw std::runtime_error(
            std::string(library_file) +
            ": cannot be opened (web requests need libcurl): " + (why ? why : "unknown error"));
    }
    CurlLibrary curl{};
    bind(library, curl.global_init, "curl_global_init");
    bind(library, curl.easy_init, "curl_easy_init");
    bind(library, curl.easy_setopt, "curl_easy_setopt");
    bind(library, curl.easy_getinfo, "curl_easy_getinfo");
    bind(library, curl.easy_cleanup, "curl_easy_cleanup");
    bind(library, curl.easy_strerror, "curl_easy_strerror");
    bind(library, curl.multi_init, "curl_multi_init");
    bind(library, curl.multi_add_handle, "curl_multi_add_handle");
    bind(library, curl.multi_remove_handle, "curl_multi_remove_handle");
    bind(library, curl.multi_perform, "curl_multi_perform");
    bind(library, curl.multi_info_read, "curl_multi_info_read");
    bind(library, curl.multi_cleanup, "curl_multi_cleanup");
    if (curl.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        throw std::runtime_error(std::string(library_file) + ": could not be initialised");
    // Kept open for the life of the process: transfers may outlive any one client.
    return curl;
}

}  // namespace

const CurlLibrary& CurlLibrary::get() {
    // If open_library() throws, the static stays unset and the next call tries again.
    static const CurlLibrary curl = open_library();
    return curl;
}

}  // namespace lf
