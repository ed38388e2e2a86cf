// HTTPS for tests: a throwaway certificate authority and a server certificate
// for 127.0.0.1 made with the openssl command line, and `openssl s_server`
// serving the files of a folder over TLS on an ephemeral loopback port (it
// answers "GET /name" with the file "name", HTTP/1.0). The server process is
// stopped by its id when the object dies. Test thread only.
#pragma once

#include <string>
#include <sys/types.h>

namespace simit::test {

struct TestCertificates {
    std::string caFile;      // the authority's certificate (PEM): trust this
    std::string certFile;    // the server's certificate, signed by it, for IP 127.0.0.1
    std::string keyFile;     // the server's key
    std::string error;       // empty when all three were made
    bool ok() const { return error.empty(); }
};

// Makes the three files in `folder` (which must exist).
TestCertificates makeTestCertificates(const std::string& folder);

class TlsFileServer {
public:
    // With `wholeReplies`, each file holds a whole HTTP reply (status line,
    // headers, CR LF line ends) sent as it is, so a test can serve a redirect.
    TlsFileServer(const std::string& folder, const TestCertificates& certificates, bool wholeReplies = false);
    ~TlsFileServer();
    TlsFileServer(const TlsFileServer&) = delete;
    TlsFileServer& operator=(const TlsFileServer&) = delete;

    bool running() const { return port_ > 0; }
    const std::string& error() const { return error_; }
    int port() const { return port_; }
    // "https://<host>:<port>" followed by `target`.
    std::string url(const std::string& target, const std::string& host = "127.0.0.1") const;

private:
    pid_t pid_ = -1;
    int outFd_ = -1;
    int port_ = 0;
    std::string error_;
};

}  // namespace simit::test
