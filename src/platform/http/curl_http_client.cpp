#include "platform/http/curl_http_client.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/http/curl_library.h"
#include "platform/http_redirect.h"

namespace simit {

namespace {

struct EasyDeleter {
    decltype(&curl_easy_cleanup) cleanup = nullptr;
    void operator()(CURL* easy) const { cleanup(easy); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;

struct Transfer {
    EasyHandle easy;
    std::function<void(HttpResponse)> done;
    std::string url;     // of the request under way (a redirect's target after one)
    long redirects = 0;  // taken so far
    std::string refused;  // why the last reply's redirect was not taken
    std::size_t maxBody = 0;
    std::string body;
    std::string statusLine;  // of the last reply, as received
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};
};

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* context) {
    auto* t = static_cast<Transfer*>(context);
    // The body never grows past maxBody, so the subtraction below cannot wrap. With a cap of 10
    // and 8 bytes held, a chunk of 2 fits exactly and a chunk of 3 is refused.
    const std::size_t n = size * count;
    // libcurl only checks the declared length; a chunked or unsized reply is
    // counted here and the transfer aborted as soon as it passes the cap.
    if (n > t->maxBody - t->body.size()) {
        t->tooLarge = true;
        // Taking fewer bytes than offered makes libcurl abort with a write error; tooLarge tells
        // finish() the real cause.
        return 0;
    }
    t->body.append(data, n);
    return n;
}

std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* context) {
    auto* t = static_cast<Transfer*>(context);
    const std::size_t n = size * count;
    // libcurl does not end header data with a null, so the length must bound it.
    std::string_view line(data, n);
    // A redirect brings several replies, each with its own status line. Each overwrites the one
    // before, so a 302 line gives way to that of the reply it led to.
    if (line.starts_with("HTTP/")) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ')) line.remove_suffix(1);
        t->statusLine = line;
    }
    return n;
}

class CurlHttpClient final : public HttpClient {
public:
    // The library is opened by the first transfer, or in the background once the
    // first frame is shown (see pump): making the client costs nothing at start.
    explicit CurlHttpClient(const HttpSettings& settings) : settings_(settings) {}

    ~CurlHttpClient() override {
        for (const auto& t : running_) curl_->multi_remove_handle(multi_, t->easy.get());
        running_.clear();
        if (multi_) curl_->multi_cleanup(multi_);
    }

    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    void get(std::string url, std::function<void(HttpResponse)> done) override {
        auto t = std::make_unique<Transfer>();
        t->done = std::move(done);
        t->maxBody = settings_.maxBodyBytes;
        std::string why = ready() ? std::string() : unavailable_;
        if (why.empty()) {
            t->easy = EasyHandle(curl_->easy_init(), EasyDeleter{curl_->easy_cleanup});
            if (!t->easy) why = "HTTP transfer could not be made";
        }
        if (why.empty()) why = configure(*t, url);
        if (why.empty() && curl_->multi_add_handle(multi_, t->easy.get()) != CURLM_OK) why = "HTTP transfer could not be started";
        if (!why.empty()) {
            HttpResponse failed;
            failed.error = std::move(why);
            notStarted_.emplace_back(std::move(t->done), std::move(failed));
            return;
        }
        running_.push_back(std::move(t));
    }

    void pump() override {
        if (pumping_) return;  // a completion that pumps again gets nothing new
        // The first pump comes before the first frame is drawn, the second after it is
        // shown: the library is loaded from then on, off this thread, for the first transfer.
        if (settings_.loadAhead && pumps_ < 2 && ++pumps_ == 2) openCurlLibraryInBackground();
        pumping_ = true;
        std::vector<std::pair<std::function<void(HttpResponse)>, HttpResponse>> ended = std::move(notStarted_);
        notStarted_.clear();
        if (!running_.empty()) {
            int stillRunning = 0;
            curl_->multi_perform(multi_, &stillRunning);
            int left = 0;
            while (CURLMsg* msg = curl_->multi_info_read(multi_, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                const auto it = std::find_if(running_.begin(), running_.end(),
                                             [&](const auto& t) { return t->easy.get() == msg->easy_handle; });
                if (it == running_.end()) continue;
                const CURLcode result = msg->data.result;  // msg dies with the handle's removal
                curl_->multi_remove_handle(multi_, (*it)->easy.get());
                if (result == CURLE_OK && followRedirect(**it)) continue;
                ended.emplace_back(std::move((*it)->done), finish(**it, result));
                running_.erase(it);
            }
        }
        delivering_ = ended.size();
        for (auto& [done, response] : ended) {
            --delivering_;
            if (done) done(std::move(response));
        }
        pumping_ = false;
    }

    std::size_t inFlight() const override { return running_.size() + notStarted_.size() + delivering_; }

private:
    HttpSettings settings_;
    const CurlLibrary* curl_ = nullptr;  // once opened
    CURLM* multi_ = nullptr;
    std::string unavailable_;  // why no transfer can run, when none can
    int pumps_ = 0;  // counted to two
    std::vector<std::unique_ptr<Transfer>> running_;
    std::vector<std::pair<std::function<void(HttpResponse)>, HttpResponse>> notStarted_;
    std::size_t delivering_ = 0;
    bool pumping_ = false;

    // The library open and a transfer set made (true), or why not in unavailable_.
    bool ready() {
        if (multi_) return true;
        if (!unavailable_.empty()) return false;
        curl_ = curlLibrary(unavailable_);
        if (curl_) multi_ = curl_->multi_init();
        if (curl_ && !multi_) unavailable_ = "HTTP is not available: no transfer set";
        return multi_ != nullptr;
    }

    // A reply that redirects, when the rule lets it be taken: the same
    // transfer starts again at the target (true). False leaves the reply to
    // finish(), with the reason in `refused` when one was refused.
    bool followRedirect(Transfer& t) {
        long status = 0;
        char* location = nullptr;
        curl_->easy_getinfo(t.easy.get(), CURLINFO_RESPONSE_CODE, &status);
        if (status < 300 || status > 399 || t.tooLarge) return false;
        if (curl_->easy_getinfo(t.easy.get(), CURLINFO_REDIRECT_URL, &location) != CURLE_OK || !location) return false;
        const std::string target = location;
        const long most = std::max(0L, settings_.maxRedirects);
        std::string why = t.redirects >= most ? fmt::format("Maximum ({}) redirects followed", most)
                                              : redirectRefusal(t.url, target, settings_.redirectsLeaveHost);
        if (why.empty() && curl_->easy_setopt(t.easy.get(), CURLOPT_URL, target.c_str()) != CURLE_OK)
            why = "the redirect's address was refused";
        if (!why.empty()) {
            t.refused = fmt::format("refused a redirect to {}: {}", target, why);
            return false;
        }
        t.url = target;
        ++t.redirects;
        t.body.clear();
        t.statusLine.clear();
        if (curl_->multi_add_handle(multi_, t.easy.get()) == CURLM_OK) return true;
        t.refused = "the redirect to " + target + " could not be started";
        return false;
    }

    std::string configure(Transfer& t, const std::string& url) const {
        CURL* e = t.easy.get();
        t.url = url;
        bool ok = curl_->easy_setopt(e, CURLOPT_URL, url.c_str()) == CURLE_OK;
        ok = ok && curl_->easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
        // Redirects are taken here, one at a time, so that each is checked (followRedirect).
        ok = ok && curl_->easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK;
        ok = ok && curl_->easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, settings_.connectTimeout_ms) == CURLE_OK;
        ok = ok && curl_->easy_setopt(e, CURLOPT_TIMEOUT_MS, settings_.totalTimeout_ms) == CURLE_OK;
        ok = ok && curl_->easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, settings_.lowSpeedBytesPerSecond) == CURLE_OK;
        ok = ok && curl_->easy_setopt(e, CURLOPT_LOW_SPEED_TIME, settings_.lowSpeedTime_s) == CURLE_OK;
        ok = ok && curl_->easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings_.maxBodyBytes)) == CURLE_OK;
        ok = ok && curl_->easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
        ok = ok && curl_->easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
        if (!settings_.caFile.empty()) ok = ok && curl_->easy_setopt(e, CURLOPT_CAINFO, settings_.caFile.c_str()) == CURLE_OK;
        ok = ok && curl_->easy_setopt(e, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
        ok = ok && curl_->easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText) == CURLE_OK;
        ok = ok && curl_->easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody) == CURLE_OK;
        ok = ok && curl_->easy_setopt(e, CURLOPT_WRITEDATA, &t) == CURLE_OK;
        ok = ok && curl_->easy_setopt(e, CURLOPT_HEADERFUNCTION, onHeader) == CURLE_OK;
        ok = ok && curl_->easy_setopt(e, CURLOPT_HEADERDATA, &t) == CURLE_OK;
        return ok ? std::string() : "HTTP transfer options were refused";
    }

    HttpResponse finish(Transfer& t, CURLcode result) const {
        HttpResponse r;
        curl_->easy_getinfo(t.easy.get(), CURLINFO_RESPONSE_CODE, &r.status);
        if (t.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
            r.failure = HttpFailure::BodyTooLarge;
            r.error = "body too large";
        } else if (!t.refused.empty()) {
            r.failure = HttpFailure::Transfer;
            r.error = t.refused;
        } else if (result != CURLE_OK) {
            r.failure = HttpFailure::Transfer;
            r.error = t.errorText[0] ? std::string(t.errorText) : std::string(curl_->easy_strerror(result));
        } else if (r.status >= 200 && r.status <= 299) {
            r.failure = HttpFailure::None;
            r.body = std::move(t.body);
        } else {
            r.failure = HttpFailure::Status;
            r.error = t.statusLine.empty() ? fmt::format("HTTP {}", r.status) : t.statusLine;
            r.body = std::move(t.body);
        }
        return r;
    }
};

}  // namespace

std::unique_ptr<HttpClient> makeCurlHttpClient(const HttpSettings& settings) {
    return std::make_unique<CurlHttpClient>(settings);
}

}  // namespace simit
