// The program's HTTP client for the catalogue: libcurl in native builds
// (transfer_client.cpp), the browser's fetch in the web build
// (web/transfer_client_web.cpp); CMake compiles one of the two.
#pragma once

#include <memory>

#include "platform/http.h"

namespace simit::app {

std::shared_ptr<HttpClient> makeTransferClient(const HttpSettings& settings);

}  // namespace simit::app
