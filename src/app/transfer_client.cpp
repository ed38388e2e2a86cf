/*
 * Builds the client on libcurl, handing the caller's settings through unchanged.
 */
#include "app/transfer_client.h"

#include "platform/http/curl_http_client.h"

namespace simit::app {

std::shared_ptr<HttpClient> makeTransferClient(const HttpSettings& settings) { return makeCurlHttpClient(settings); }

}  // namespace simit::app
