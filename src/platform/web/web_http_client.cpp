/*
 * Runs GET requests as browser fetches and hands the results to the callers' completions from
 * pump(), not from the browser's callbacks. get() numbers a request and enters it in running_ and
 * in the shared registry; onProgress and onEnd find the client by that number, and onEnd builds
 * the response and moves the completion to ended_. A refused address or a fetch that will not
 * start goes straight to ended_, so pump() must be called for these failures to be heard too.
 */
#include "platform/web/web_http_client.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/log.h"

namespace simit {

namespace {

class WebHttpClient;

// The fetch callbacks carry a request number, never a pointer: a client that
// is gone by the time its transfer ends is simply not found.
struct Registry {
    std::unordered_map<unsigned, WebHttpClient*> clientOf;  // request number -> its client
    // Shared by all clients, so that requests of two clients do not get the same number in
    // clientOf.
    unsigned next = 1;
};
Registry& registry() {
    static Registry r;
    return r;
}

class WebHttpClient final : public HttpClient {
public:
    explicit WebHttpClient(const HttpSettings& settings) : settings_(settings) {}
    // Takes out the numbers of transfers still running, so that their later callbacks find no
    // client. The fetches are not stopped here, and completions still held in running_ or ended_
    // are dropped without being called.
    ~WebHttpClient() override {
        for (const auto& [id, t] : running_) registry().clientOf.erase(id);
    }
    WebHttpClient(const WebHttpClient&) = delete;
    WebHttpClient& operator=(const WebHttpClient&) = delete;

    void get(std::string url, std::function<void(HttpResponse)> done) override {
        if (!isFetchableUrl(url)) {
            HttpResponse failed;
            failed.error = "only http and https addresses are fetched: " + url;
            ended_.emplace_back(std::move(done), std::move(failed));
            return;
        }
        const unsigned id = registry().next++;
        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strcpy(attr.requestMethod, "GET");
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        // A negative setting becomes 0, which XMLHttpRequest takes as no timeout.
        attr.timeoutMSecs = static_cast<unsigned long>(std::max(0L, settings_.totalTimeoutMs));
        attr.userData = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
        attr.onsuccess = onEnd;
        attr.onerror = onEnd;
        attr.onprogress = onProgress;
        // Both entries must be in place before a callback can look for them. When the start fails
        // both are taken out again, and the completion is saved from running_ for the queue.
        registry().clientOf[id] = this;
        running_.emplace(id, Transfer{std::move(done), false});
        if (!emscripten_fetch(&attr, url.c_str())) {
            registry().clientOf.erase(id);
            auto node = running_.extract(id);
            HttpResponse failed;
            failed.error = "HTTP transfer could not be started";
            ended_.emplace_back(std::move(node.mapped().done), std::move(failed));
        }
    }

    void pump() override {
        if (pumping_) return;  // a completion that pumps again gets nothing new
        pumping_ = true;
        // The batch leaves ended_ before any completion runs, because a completion may call get(),
        // and a refused address appends to ended_ at once. Such a new entry waits for the next
        // pump().
        std::vector<std::pair<std::function<void(HttpResponse)>, HttpResponse>> ended = std::move(ended_);
        ended_.clear();
        delivering_ = ended.size();
        for (auto& [done, response] : ended) {
            // Counted down before the call, so that inFlight() asked inside a completion leaves
            // that one out: in a batch of three, the first completion finds delivering_ at 2.
            --delivering_;
            if (done) done(std::move(response));
        }
        pumping_ = false;
    }

    std::size_t inFlight() const override { return running_.size() + ended_.size() + delivering_; }

private:
    struct Transfer {
        std::function<void(HttpResponse)> done;
        bool tooLarge;
    };

    static unsigned idOf(emscripten_fetch_t* f) {
        return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(f->userData));
    }

    static void onProgress(emscripten_fetch_t* f) {
        const auto it = registry().clientOf.find(idOf(f));
        if (it == registry().clientOf.end()) return;
        WebHttpClient& self = *it->second;
        auto t = self.running_.find(idOf(f));
        if (t == self.running_.end()) return;
        // The announced size counts as well as the bytes so far: with a limit of 1000, a reply
        // announcing 5000 is marked even if only 200 have arrived. The mark does not stop the
        // transfer; finish() acts on it.
        const std::uint64_t seen = std::max(f->totalBytes, f->dataOffset + f->numBytes);
        if (seen > self.settings_.maxBodyBytes) t->second.tooLarge = true;
    }

    // Serves success and error alike, since finish() tells them apart by the status. The fetch is
    // closed even when its client is gone.
    static void onEnd(emscripten_fetch_t* f) {
        const unsigned id = idOf(f);
        const auto it = registry().clientOf.find(id);
        if (it != registry().clientOf.end()) {
            WebHttpClient& self = *it->second;
            registry().clientOf.erase(it);
            auto node = self.running_.extract(id);
            if (!node.empty()) self.ended_.emplace_back(std::move(node.mapped().done), self.finish(*f, node.mapped()));
        }
        emscripten_fetch_close(f);  // frees the body; the response holds its own copy
    }

    // The size is tested first, so an oversized 200 reply becomes BodyTooLarge with its status
    // kept and its body left empty. Other statuses, such as 404, keep their body beside the error
    // text.
    HttpResponse finish(const emscripten_fetch_t& f, const Transfer& t) const {
        HttpResponse r;
        r.status = f.status;
        if (t.tooLarge || f.numBytes > settings_.maxBodyBytes) {
            r.failure = HttpFailure::BodyTooLarge;
            r.error = "body too large";
        } else if (f.status == 0) {
            r.failure = HttpFailure::Transfer;
            // The browser tells a page no more than that: refused, offline, timed out or not allowed (CORS).
            r.error = "the transfer failed (no reply, a timeout, or a reply the page may not read)";
        } else if (f.status >= 200 && f.status <= 299) {
            r.failure = HttpFailure::None;
            // Assigned with its length, so zero bytes inside the body do not cut it short.
            r.body.assign(f.data ? f.data : "", static_cast<std::size_t>(f.numBytes));
        } else {
            r.failure = HttpFailure::Status;
            r.error = f.statusText[0] ? "HTTP " + std::to_string(f.status) + " " + f.statusText
                                      : "HTTP " + std::to_string(f.status);
            if (f.data) r.body.assign(f.data, static_cast<std::size_t>(f.numBytes));
        }
        return r;
    }

    HttpSettings settings_;
    std::unordered_map<unsigned, Transfer> running_;
    std::vector<std::pair<std::function<void(HttpResponse)>, HttpResponse>> ended_;
    std::size_t delivering_ = 0;
    bool pumping_ = false;
};

}  // namespace

bool isFetchableUrl(const std::string& url) {
    const auto colon = url.find("://");
    if (colon == std::string::npos) return false;
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return (scheme == "http" || scheme == "https") && url.size() > colon + 3;
}

std::unique_ptr<HttpClient> makeWebHttpClient(const HttpSettings& settings) {
    return std::make_unique<WebHttpClient>(settings);
}

}  // namespace simit
