// The web URL opener: opens the address in a new tab (window.open with
// noopener, so the store's page cannot reach back into the game). Only
// market:, itms-apps: and https: addresses are opened, as the catalogue
// allows; anything else (a javascript: or data: address would run in the
// page) is refused with a log line. A browser that blocks the new tab is
// logged and open() returns false. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "platform/url_opener.h"

namespace simit {

std::unique_ptr<UrlOpener> makeWebUrlOpener();

// The schemes a new tab is opened for.
bool isOpenableInTab(const std::string& url);

}  // namespace simit
