// The HTTP client on Emscripten's fetch (the browser's XMLHttpRequest
// underneath): the web build's transfer backend, behaving as the contract
// in platform/http.h says. Transfers run in the browser; their ends are
// queued and handed to the completions in pump(). The differences from the
// libcurl client lie in what a page may do: the browser follows redirects
// itself (its own limit; only http and https exist for it), keeps one total
// timeout (totalTimeout_ms; the connect and low-speed limits are not
// separate), checks certificates with its own authorities (caFile is not
// used), and lets a page read a reply from another origin only when that
// server allows it (CORS). A body over maxBodyBytes is reported as "body too
// large" and not kept. Main thread only.
#pragma once

#include <memory>

#include "platform/http.h"

namespace simit {

std::unique_ptr<HttpClient> makeWebHttpClient(const HttpSettings& settings);

// True for an absolute http:// or https:// address (the only ones fetched).
bool isFetchableUrl(const std::string& url);

}  // namespace simit
