/*
 * Asks the page's package loader about its files and answers as if they were all there when it is
 * missing. The waiting callback sits in g_firstReady until the loader's promise resolves and calls
 * simit_web_first_package_in.
 */
#include "platform/web/web_packages.h"

#include <emscripten.h>

#include <utility>

namespace {

std::function<void()> g_firstReady;

EM_JS(int, simit_packages_when_first, (), {
    var p = Module.simitPackages;
    if (!p || !p.first) return 0;
    p.first.then(function() { _simit_web_first_package_in(); });
    return 1;
});

EM_JS(int, simit_packages_awaited, (const char* path), {
    var p = Module.simitPackages;
    return p && typeof p.awaited === 'function' && p.awaited(UTF8ToString(path)) ? 1 : 0;
});

EM_JS(double, simit_packages_progress, (), {
    var p = Module.simitPackages;
    return p && typeof p.progress === 'function' ? p.progress() : 1;
});

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void simit_web_first_package_in() {
    // The callback is taken out before it runs, so it runs once and may itself register another.
    if (auto ready = std::exchange(g_firstReady, nullptr)) ready();
}

namespace simit::web {

void whenFirstPackageIsIn(std::function<void()> ready) {
    g_firstReady = std::move(ready);
    if (!simit_packages_when_first()) simit_web_first_package_in();
}

bool awaited(const std::string& resourcePath) { return simit_packages_awaited(resourcePath.c_str()) != 0; }

float laterPackageProgress() { return static_cast<float>(simit_packages_progress()); }

}  // namespace simit::web
