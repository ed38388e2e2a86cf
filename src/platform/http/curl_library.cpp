#include "platform/http/curl_library.h"

#include <dlfcn.h>
#include <fmt/format.h>

#include <future>
#include <mutex>

namespace simit {

namespace {

// The soname of the ABI the headers describe: a fixed name, looked up only in
// the system's library folders (never a path that outside input could change).
constexpr const char* kLibraryName = "libcurl.so.4";

struct Opened {
    CurlLibrary library;
    std::string error;  // empty once the library is usable
};

template <typename Fn>
bool resolve(void* handle, const char* name, Fn& fn, std::string& missing) {
    fn = reinterpret_cast<Fn>(dlsym(handle, name));
    if (!fn && missing.empty()) missing = name;
    return fn != nullptr;
}

Opened open() {
    Opened o;
    // Local: its symbols stay out of the program's global scope, which every
    // library loaded later searches first.
    void* handle = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        o.error = fmt::format("HTTP is not available: {} cannot be loaded ({})", kLibraryName, why ? why : "unknown");
        return o;
    }
    CurlLibrary& l = o.library;
    std::string missing;
    resolve(handle, "curl_global_init", l.global_init, missing);
    resolve(handle, "curl_easy_init", l.easy_init, missing);
    resolve(handle, "curl_easy_cleanup", l.easy_cleanup, missing);
    resolve(handle, "curl_easy_setopt", l.easy_setopt, missing);
    resolve(handle, "curl_easy_getinfo", l.easy_getinfo, missing);
    resolve(handle, "curl_easy_strerror", l.easy_strerror, missing);
    resolve(handle, "curl_multi_init", l.multi_init, missing);
    resolve(handle, "curl_multi_cleanup", l.multi_cleanup, missing);
    resolve(handle, "curl_multi_add_handle", l.multi_add_handle, missing);
    resolve(handle, "curl_multi_remove_handle", l.multi_remove_handle, missing);
    resolve(handle, "curl_multi_perform", l.multi_perform, missing);
    resolve(handle, "curl_multi_info_read", l.multi_info_read, missing);
    if (!missing.empty()) {
        // Kept open: nothing is unloaded while the process runs.
        o.error = fmt::format("HTTP is not available: {} has no {}", kLibraryName, missing);
        return o;
    }
    if (const CURLcode code = l.global_init(CURL_GLOBAL_DEFAULT); code != CURLE_OK)
        o.error = fmt::format("HTTP is not available: {}", l.easy_strerror(code));
    return o;
}

const Opened& opened() {
    // Never destroyed: a load begun in the background may still end as the program does.
    static const Opened* result = new Opened(open());
    return *result;
}

}  // namespace

const CurlLibrary* curlLibrary(std::string& error) {
    const Opened& o = opened();
    if (!o.error.empty()) {
        error = o.error;
        return nullptr;
    }
    return &o.library;
}

void openCurlLibraryInBackground() {
    // Waited for when the program ends, should it still be loading then.
    static std::future<void> loading;
    static std::once_flag once;
    std::call_once(once, [] { loading = std::async(std::launch::async, [] { opened(); }); });
}

}  // namespace simit
