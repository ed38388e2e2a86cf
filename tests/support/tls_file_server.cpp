/*
 * Runs the openssl command-line tool to give tests an HTTPS server and the certificates it needs.
 * makeTestCertificates() runs its commands one by one through run(), which waits for each to exit.
 * TlsFileServer instead keeps one s_server child alive, learns its port from a pipe on the child's
 * stdout, and ends it in the destructor. Both start their processes with spawn(), inside the given
 * folder.
 */
#include "support/tls_file_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string_view>
#include <vector>

namespace simit::test {

namespace {

// Starts `args` in `cwd` with stdin and stderr on /dev/null and stdout on
// `outFd` (or /dev/null). Only async-signal-safe calls between fork and exec.
pid_t spawn(const std::vector<std::string>& args, const std::string& cwd, int outFd) {
    // The argument array is built before fork because allocating memory in the child is not
    // async-signal-safe. It points into `args`, which outlives the call.
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    // The parent returns here with the child's pid, or -1 when fork failed; the rest runs in the
    // child and ends in exec or _exit.
    if (pid != 0) return pid;
    ::signal(SIGPIPE, SIG_IGN);  // stays ignored across exec: a closed pipe does not kill the child
    const int null = ::open("/dev/null", O_RDWR);
    if (::chdir(cwd.c_str()) != 0) ::_exit(126);
    ::dup2(null, 0);
    ::dup2(outFd >= 0 ? outFd : null, 1);
    ::dup2(null, 2);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
}

int run(const std::vector<std::string>& args, const std::string& cwd) {
    const pid_t pid = spawn(args, cwd, -1);
    if (pid < 0) return -1;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child killed by a signal gives -1, like a failed fork, so zero means only a normal,
    // successful exit.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TestCertificates makeTestCertificates(const std::string& folder) {
    TestCertificates c;
    c.caFile = folder + "/ca.pem";
    c.certFile = folder + "/server.pem";
    c.keyFile = folder + "/server.key";
    {
        // The inner block closes the stream, so the extensions are on disk before openssl reads
        // them.
        std::ofstream ext(folder + "/server.ext");
        ext << "subjectAltName=IP:127.0.0.1\n"
               "basicConstraints=CA:FALSE\n"
               "keyUsage=digitalSignature,keyEncipherment\n"
               "extendedKeyUsage=serverAuth\n";
    }
    // The order matters: the authority's key and certificate, then the server's key and request,
    // then the signing that uses both. Bare file names work because run() starts openssl in
    // `folder`.
    const std::vector<std::vector<std::string>> steps = {
        {"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
         "-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj", "/CN=simit test authority", "-addext",
         "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign"},
        {"openssl", "req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
         "server.key", "-out", "server.csr", "-subj", "/CN=127.0.0.1"},
        {"openssl", "x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
         "-out", "server.pem", "-days", "2", "-extfile", "server.ext"},
    };
    for (const auto& step : steps) {
        // Later steps need the files of earlier ones, so the first failure ends the loop; the
        // paths in `c` are filled in even then.
        if (run(step, folder) != 0) {
            c.error = "openssl " + step[1] + " failed";
            break;
        }
    }
    return c;
}

TlsFileServer::TlsFileServer(const std::string& folder, const TestCertificates& certificates, bool wholeReplies) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        error_ = "no pipe";
        return;
    }
    // Port 0 leaves the choice to the system. The child changes to `folder` before exec, so
    // relative certificate paths are looked up from there. The parent then closes its write end,
    // so that read() reports the end of the pipe if the child exits.
    pid_ = spawn({"openssl", "s_server", "-accept", "127.0.0.1:0", "-cert", certificates.certFile, "-key",
                  certificates.keyFile, wholeReplies ? "-HTTP" : "-WWW"},
                 folder, pipeFds[1]);
    ::close(pipeFds[1]);
    if (pid_ < 0) {
        ::close(pipeFds[0]);
        error_ = "openssl s_server could not be started";
        return;
    }
    // s_server names its port on a line "ACCEPT 127.0.0.1:<port>".
    std::string out;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (port_ == 0 && std::chrono::steady_clock::now() < deadline) {
        pollfd p{pipeFds[0], POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        char buffer[256];
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
        const std::size_t at = out.find("ACCEPT 127.0.0.1:");
        if (at != std::string::npos && out.find('\n', at) != std::string::npos)
            port_ = std::atoi(out.c_str() + at + std::string_view("ACCEPT 127.0.0.1:").size());
    }
    outFd_ = pipeFds[0];  // kept open so that what s_server says later has somewhere to go
    if (port_ == 0) error_ = "openssl s_server did not report its port: " + out;
}

TlsFileServer::~TlsFileServer() {
    // A failed fork leaves pid_ at -1, which kill() would take as every process it may signal.
    // waitpid() then reaps the child so that no zombie stays.
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    if (outFd_ >= 0) ::close(outFd_);
}

std::string TlsFileServer::url(const std::string& target, const std::string& host) const {
    return "https://" + host + ":" + std::to_string(port_) + target;
}

}  // namespace simit::test
