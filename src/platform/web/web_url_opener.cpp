/*
 * Opens addresses in a new browser tab through window.open. The scheme is checked first, so a
 * refused address never reaches the script; refusals and failures are logged and come back as
 * false.
 */
#include "platform/web/web_url_opener.h"

#include <emscripten.h>

#include <algorithm>
#include <cctype>

#include "platform/log.h"

namespace {

EM_JS(int, simit_open_tab, (const char* url), {
    try {
        var w = window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
        // With noopener the browser may hand back null even when the tab opened.
        return w === undefined ? 0 : 1;
    } catch (e) {
        return 0;
    }
});

class WebUrlOpener : public simit::UrlOpener {
public:
    bool open(const std::string& url, simit::OpenDone done) override {
        const bool opened = openTab(url);
        // The callback runs before open() returns and hears the same result; it may be empty.
        if (done) done(opened);
        return opened;
    }

private:
    static bool openTab(const std::string& url) {
        if (!simit::isOpenableInTab(url)) {
            simit::log::error("The address \"{}\" is not opened: only market:, itms-apps: and https: are", url);
            return false;
        }
        if (!simit_open_tab(url.c_str())) {
            simit::log::error("The browser did not open {}", url);
            return false;
        }
        return true;
    }
};

}  // namespace

namespace simit {

bool isOpenableInTab(const std::string& url) {
    const auto colon = url.find(':');
    if (colon == std::string::npos) return false;
    std::string scheme = url.substr(0, colon + 1);
    // tolower is undefined for negative values, hence the unsigned char.
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme == "market:" || scheme == "itms-apps:" || scheme == "https:";
}

std::unique_ptr<UrlOpener> makeWebUrlOpener() { return std::make_unique<WebUrlOpener>(); }

}  // namespace simit
