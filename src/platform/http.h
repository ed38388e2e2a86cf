// HTTP GET transfers for the catalogue and its pictures.
//
// A client owns its transfers. get() only queues a transfer and returns; the
// network work happens in pump(), which the frame loop calls once per frame on
// the main thread and which never waits. Every transfer ends with exactly one
// call of its completion, always from inside pump(), never from inside get()
// (a transfer that cannot even start completes at the next pump). A
// completion may start new transfers. Transfers still running when the client
// is destroyed are dropped without their completions.
//
// Only http and https are spoken, on redirects too; https verifies the peer's
// certificate and host name. A redirect is taken only where
// platform/http_redirect.h allows it (never from https to http, never to
// another host unless the settings allow it); one that is not is a failure. Failures come back as values: `failure` says what
// kind of failure it was (ok() when there was none; callers branch on it, never
// on the words), and `error` says why in words for the log (the status line for
// a non-2xx reply, "body too large" for a body over the cap, the transfer
// library's reason otherwise). Main thread only; nothing throws.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace simit {

struct HttpSettings {
    long connectTimeout_ms = 10000;
    long totalTimeout_ms = 30000;
    // A transfer slower than this many bytes a second for lowSpeedTime_s seconds is aborted.
    long lowSpeedBytesPerSecond = 100;
    long lowSpeedTime_s = 15;
    std::size_t maxBodyBytes = 16u << 20;
    long maxRedirects = 5;
    // Whether a redirect may lead to another host or port (see platform/http_redirect.h).
    bool redirectsLeaveHost = false;
    // A PEM file of extra certificate authorities to trust, besides the system's.
    std::string caFile{};
    // Where a transfer needs a library loaded first (libcurl and its TLS, some
    // 8 MB): loaded off the main thread once the first frame is shown, ready
    // for the first transfer; when false, at the first transfer (when none may come).
    bool loadAhead = true;
};

enum class HttpFailure {
    None,          // a 2xx reply
    NotStarted,    // the transfer never began (no client, a refused address or scheme)
    Transfer,      // the connection or the transfer failed (time-out, name, TLS, reset)
    Status,        // a reply came, with a status outside 2xx
    BodyTooLarge,  // the body went over the cap and was dropped
};

struct HttpResponse {
    HttpFailure failure = HttpFailure::NotStarted;
    bool ok() const { return failure == HttpFailure::None; }  // the transfer completed with a 2xx status
    long status = 0;     // the last reply's status, 0 when none came
    std::string body;    // the reply's body; empty when the transfer failed
    std::string error;   // empty when ok
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // Starts a GET of `url`; `done` runs later, inside pump(). Never blocks.
    virtual void get(std::string url, std::function<void(HttpResponse)> done) = 0;
    // Advances every transfer without waiting and runs the completions of
    // those that ended, on the calling thread.
    virtual void pump() = 0;
    // Transfers whose completion has not run yet.
    virtual std::size_t inFlight() const = 0;
};

// Percent-encodes everything but the unreserved characters (A-Z a-z 0-9 - . _ ~),
// for a value inside a query string.
inline std::string urlEncode(std::string_view text) {
    constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace simit
