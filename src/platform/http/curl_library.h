#pragma once

#include <curl/curl.h>

#include <string>

namespace simit {

// libcurl's entry points, from the library opened the first time a transfer
// needs it rather than when the program starts: libcurl brings some thirty
// libraries of its own (TLS, Kerberos, LDAP, ...), whose loading and symbol
// binding would otherwise come before the first frame, and would make every
// library loaded after them (the OpenGL driver's) slower to bind.
struct CurlLibrary {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
};

// The library, opened and globally initialised once per process (whichever
// thread asks first; the others wait for it). Null where it cannot be, with
// the reason in `error` ("HTTP is not available: ...").
const CurlLibrary* curlLibrary(std::string& error);

// Starts opening the library on a thread of its own, so that the first
// transfer finds it ready; returns at once. Called again, it does nothing.
void openCurlLibraryInBackground();

}  // namespace simit
