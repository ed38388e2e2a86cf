/*
 * Meets the same factory declaration with the browser's client, settings passed on unchanged.
 */
#include "app/transfer_client.h"
#include "platform/web/web_http_client.h"

namespace simit::app {

std::shared_ptr<HttpClient> makeTransferClient(const HttpSettings& settings) { return makeWebHttpClient(settings); }

}  // namespace simit::app
