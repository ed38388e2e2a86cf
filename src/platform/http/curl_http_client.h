// The HTTP client on libcurl's multi interface: the one transfer backend, used
// by the desktop game and by headless runs and tests alike. It behaves as the
// contract in platform/http.h says; this header only makes one. The process's
// one-time libcurl set-up happens on the first call. Main thread only.
#pragma once

#include "platform/http.h"

#include <memory>

namespace simit {

std::unique_ptr<HttpClient> makeCurlHttpClient(const HttpSettings& settings);

}  // namespace simit
