// The headless URL opener: records every address and opens nothing. For
// tests and headless runs. Main thread only.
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
    bool open(const std::string& url) override {
        opened_.push_back(url);
        return true;
    }
    const std::vector<std::string>& opened() const { return opened_; }

private:
    bool storeApps_;
    std::vector<std::string> opened_;
};

}  // namespace simit
