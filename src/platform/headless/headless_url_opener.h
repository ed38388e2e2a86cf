// The headless URL opener: records every address and opens nothing. For
// tests and headless runs. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/url_opener.h"

namespace simit {

class HeadlessUrlOpener : public UrlOpener {
public:
    bool open(const std::string& url) override {
        opened_.push_back(url);
        return true;
    }
    const std::vector<std::string>& opened() const { return opened_; }

private:
    std::vector<std::string> opened_;
};

}  // namespace simit
