#include "catalogue/catalogue_http.h"

#include "platform/engine.h"

namespace Pexa::GameList {

simit::Pending<simit::HttpResponse> httpGet(std::string url) {
    simit::Pending<simit::HttpResponse> pending;
    simit::HttpClient* client = simit::engine().get<simit::HttpClient>();
    if (!client) {
        simit::HttpResponse failed;
        failed.error = "no HTTP client is provided";
        pending.completer().complete(std::move(failed));
        return pending;
    }
    // The completer holds the shared state only, so a routine dropped while
    // the transfer runs leaves nothing dangling.
    client->get(std::move(url), [done = pending.completer()](simit::HttpResponse r) { done.complete(std::move(r)); });
    return pending;
}

}  // namespace Pexa::GameList
