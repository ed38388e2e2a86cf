/*
 * Serves scripted HTTP replies over plain POSIX sockets. The accept thread hands each connection
 * to a thread running serve(), which reads one request head, records it, picks a handler and
 * passes the result to reply(), which writes through sendAll(). Handlers, counters, targets and
 * the thread list are shared under mutex_. Blocking steps are kept short or can be woken, so that
 * setting stop_ ends the threads soon.
 */
#include "support/loopback_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace simit::test {

namespace {

std::string statusText(int status) {
    switch (status) {
        case 200: return "OK";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 303: return "See Other";
        case 307: return "Temporary Redirect";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}

std::string hexSize(std::size_t n) {
    // A chunk's size line is bare hexadecimal: a piece of 65536 bytes is announced as "10000".
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%zx", n);
    return buffer;
}

}  // namespace

LoopbackReply LoopbackReply::text(std::string body, int status) {
    LoopbackReply r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

LoopbackReply LoopbackReply::redirect(std::string location, int status) {
    LoopbackReply r;
    r.status = status;
    r.headers.emplace_back("Location", std::move(location));
    return r;
}

LoopbackHttpServer::LoopbackHttpServer() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error_ = std::strerror(errno);
        return;
    }
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port; getsockname() below reads back which one it chose.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 64) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        // errno is read before close(), which could overwrite it.
        error_ = std::strerror(errno);
        ::close(fd);
        return;
    }
    // Set only once bind, listen and getsockname have all succeeded, so a failed constructor
    // leaves no descriptor and no thread behind.
    listenFd_ = fd;
    port_ = ntohs(addr.sin_port);
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    {
        // Setting the flag under the mutex keeps pause() from missing the wake-up between testing
        // stop_ and going to sleep.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    stopSignal_.notify_all();
    // The accept thread goes first: once it has ended, nothing can add to connections_ or use
    // listenFd_.
    if (acceptThread_.joinable()) acceptThread_.join();
    std::vector<std::thread> connections;
    {
        // The threads are moved out and joined without the lock, because serve() and pause() take
        // the same mutex and would otherwise never finish.
        std::lock_guard lock(mutex_);
        connections.swap(connections_);
    }
    for (auto& t : connections) t.join();
    if (listenFd_ >= 0) ::close(listenFd_);
}

std::string LoopbackHttpServer::url(std::string_view target) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(target);
}

void LoopbackHttpServer::on(std::string path, Handler handler) {
    std::lock_guard lock(mutex_);
    handlers_[std::move(path)] = std::move(handler);
}

void LoopbackHttpServer::on(std::string path, LoopbackReply reply) {
    // The stored reply is copied for each request, so one registration answers any number of them.
    on(std::move(path), [reply = std::move(reply)](const LoopbackRequest&) { return reply; });
}

int LoopbackHttpServer::requests(std::string_view path) const {
    std::lock_guard lock(mutex_);
    const auto it = counts_.find(path);
    return it == counts_.end() ? 0 : it->second;
}

int LoopbackHttpServer::cutShort(std::string_view path) const {
    std::lock_guard lock(mutex_);
    const auto it = cutShort_.find(path);
    return it == cutShort_.end() ? 0 : it->second;
}

int LoopbackHttpServer::totalRequests() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(targets_.size());
}

std::vector<std::string> LoopbackHttpServer::targets() const {
    std::lock_guard lock(mutex_);
    return targets_;
}

void LoopbackHttpServer::acceptLoop() {
    while (!stop_) {
        pollfd p{listenFd_, POLLIN, 0};
        // Waiting at most 50 ms at a time lets the loop see stop_ even when no client connects.
        if (::poll(&p, 1, 50) <= 0) continue;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        // A send blocked on a full socket wakes up now and then to notice a stop.
        timeval tv{0, 100 * 1000};
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
        // The new thread may start before emplace_back returns; if it needs the mutex it simply
        // waits for this block to end.
        std::lock_guard lock(mutex_);
        connections_.emplace_back([this, fd] {
            serve(fd);
            ::close(fd);
        });
    }
}

bool LoopbackHttpServer::pause(std::chrono::milliseconds d) {
    std::unique_lock lock(mutex_);
    // wait_for returns the predicate's value, so a stop gives false at once and a full wait gives
    // true.
    return !stopSignal_.wait_for(lock, d, [this] { return stop_.load(); });
}

bool LoopbackHttpServer::sendAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        if (stop_) return false;
        // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a
        // SIGPIPE that would end the test process.
        const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0) {
            // The send timeout set in acceptLoop() shows up here as EAGAIN; going round again
            // rechecks stop_ and retries the same bytes.
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
            return false;  // the client went away
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

void LoopbackHttpServer::serve(int fd) {
    std::string head;
    char buffer[4096];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The head may arrive in several reads, so they are gathered until the blank line. A stop, ten
    // seconds without a full head, more than 64 KiB or a closed connection ends the exchange
    // before anything is counted.
    while (head.find("\r\n\r\n") == std::string::npos) {
        if (stop_ || std::chrono::steady_clock::now() > deadline || head.size() > 64 * 1024) return;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        head.append(buffer, static_cast<std::size_t>(n));
    }

    LoopbackRequest request;
    const std::string line = head.substr(0, head.find("\r\n"));
    // For "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, giving the target "/a?b=1", the path
    // "/a" and the query "b=1".
    const std::size_t sp1 = line.find(' ');
    const std::size_t sp2 = line.find(' ', sp1 + 1);
    if (sp1 == std::string::npos || sp2 == std::string::npos) return;
    request.method = line.substr(0, sp1);
    request.target = line.substr(sp1 + 1, sp2 - sp1 - 1);
    const std::size_t q = request.target.find('?');
    request.path = request.target.substr(0, q);
    if (q != std::string::npos) request.query = request.target.substr(q + 1);

    Handler handler;
    {
        // The request is recorded before it is answered, so a client that has its reply can
        // already find it in the counts. The handler is copied out and run without the lock, so it
        // can be slow or call requests() without blocking the server.
        std::lock_guard lock(mutex_);
        ++counts_[request.path];
        targets_.push_back(request.target);
        const auto it = handlers_.find(request.path);
        if (it != handlers_.end()) handler = it->second;
    }
    // sendAll() also fails on a stop, hence the check of stop_: only replies lost to the client
    // count as cut short.
    if (!reply(fd, handler ? handler(request) : LoopbackReply::text("not found", 404)) && !stop_) {
        std::lock_guard lock(mutex_);
        ++cutShort_[request.path];
    }
    ::shutdown(fd, SHUT_WR);
}

bool LoopbackHttpServer::reply(int fd, const LoopbackReply& r) {
    // A pause ended by a stop reports true, as the client did not leave.
    if (r.delay.count() > 0 && !pause(r.delay)) return true;

    const std::uint64_t length = r.generatedBytes > 0 ? r.generatedBytes : r.body.size();
    std::string head = "HTTP/1.1 " + std::to_string(r.status) + " " + statusText(r.status) + "\r\n";
    for (const auto& [name, value] : r.headers) head += name + ": " + value + "\r\n";
    head += r.chunked ? std::string("Transfer-Encoding: chunked\r\n") : "Content-Length: " + std::to_string(length) + "\r\n";
    head += "Connection: close\r\n\r\n";
    if (!sendAll(fd, head)) return false;

    // With a body of 10 bytes and dripBytes 4 the pieces are 4, 4 and 2; without dripBytes they
    // are up to 64 KiB.
    const std::size_t piece = r.dripBytes > 0 ? r.dripBytes : 64 * 1024;
    // One piece of filler is reused for the whole generated body, so its length costs no memory.
    const std::string filler(r.generatedBytes > 0 ? piece : 0, 'x');
    for (std::uint64_t sent = 0; sent < length;) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(piece, length - sent));
        if (r.dripBytes > 0 && r.dripEvery.count() > 0 && !pause(r.dripEvery)) return true;
        const std::string_view bytes =
            r.generatedBytes > 0 ? std::string_view(filler).substr(0, n) : std::string_view(r.body).substr(sent, n);
        const bool ok = r.chunked ? sendAll(fd, hexSize(n) + "\r\n") && sendAll(fd, bytes) && sendAll(fd, "\r\n")
                                  : sendAll(fd, bytes);
        if (!ok) return false;
        sent += n;
    }
    // The zero-size chunk marks the end of a chunked body; an empty body consists of it alone.
    return !r.chunked || sendAll(fd, "0\r\n\r\n");
}

}  // namespace simit::test
