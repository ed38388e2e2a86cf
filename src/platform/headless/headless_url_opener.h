// The headless URL opener: records every address and opens nothing; each
// open is told done at once, as opened unless a test says its handler
// fails. For tests and headless runs. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/url_opener.h"

namespace simit {

class HeadlessUrlOpener : public UrlOpener {
public:
    // Like a phone by default; a test of the desktop's way clears it.
    explicit HeadlessUrlOpener(bool storeApps = true) : storeApps_(storeApps) {}
    bool opensStoreApps() const override { return storeApps_; }
    bool open(const std::string& url, OpenDone done = {}) override {
        opened_.push_back(url);
        if (done) done(!handlerFails);
        return true;
    }
    const std::vector<std::string>& opened() const { return opened_; }
    bool handlerFails = false;  // as a desktop without a browser: started, then failed

private:
    bool storeApps_;
    std::vector<std::string> opened_;
};

}  // namespace simit
