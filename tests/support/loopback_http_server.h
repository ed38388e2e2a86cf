// A small HTTP/1.1 server on 127.0.0.1 for tests: an ephemeral port, its own
// threads (one accepting, one per connection), replies chosen per path, and a
// count of the requests each path received. Every reply closes its connection.
// Replies can wait before answering, drip their body slowly, stream a huge
// generated body (with a length or chunked), or redirect. Unknown paths get a
// 404. The destructor stops every thread, cutting slow replies short.
//
// Configure (on) from the test's thread, preferably before requests come;
// counts and targets may be read at any time.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace simit::test {

struct LoopbackRequest {
    std::string method;
    std::string target;  // as sent: path and query
    std::string path;    // before '?'
    std::string query;   // after '?', without it
};

struct LoopbackReply {
    int status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;  // besides Content-Length / Connection
    std::chrono::milliseconds delay{0};      // silence before the status line
    std::size_t dripBytes = 0;               // when set, the body goes out this many bytes at a time
    std::chrono::milliseconds dripEvery{0};  // with this pause before each piece
    std::uint64_t generatedBytes = 0;        // when set, this many filler bytes replace `body`
    bool chunked = false;                    // chunked transfer coding instead of Content-Length

    static LoopbackReply text(std::string body, int status = 200);
    static LoopbackReply redirect(std::string location, int status = 302);
};

class LoopbackHttpServer {
public:
    using Handler = std::function<LoopbackReply(const LoopbackRequest&)>;

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // False when the socket could not be opened (error() says why).
    bool running() const { return listenFd_ >= 0; }
    const std::string& error() const { return error_; }
    int port() const { return port_; }
    // "http://127.0.0.1:<port>" followed by `target`.
    std::string url(std::string_view target = "") const;

    void on(std::string path, Handler handler);
    void on(std::string path, LoopbackReply reply);

    // Requests received for `path` (the query is not part of it).
    int requests(std::string_view path) const;
    int totalRequests() const;
    // Replies to `path` that stopped before their end because the client closed
    // its connection (a client that drops a transfer is seen here).
    int cutShort(std::string_view path) const;
    // Every request target in the order the requests arrived.
    std::vector<std::string> targets() const;

private:
    int listenFd_ = -1;
    int port_ = 0;
    std::string error_;
    std::atomic<bool> stop_{false};
    std::thread acceptThread_;

    mutable std::mutex mutex_;
    std::condition_variable stopSignal_;
    std::map<std::string, Handler, std::less<>> handlers_;
    std::map<std::string, int, std::less<>> counts_;
    std::map<std::string, int, std::less<>> cutShort_;
    std::vector<std::string> targets_;
    std::vector<std::thread> connections_;

    void acceptLoop();
    void serve(int fd);
    // Sleeps up to `d`; false when the server is stopping.
    bool pause(std::chrono::milliseconds d);
    bool sendAll(int fd, std::string_view bytes);
    // False when the client went away before the reply's end.
    bool reply(int fd, const LoopbackReply& r);
};

}  // namespace simit::test
