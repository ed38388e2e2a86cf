#include "platform/desktop/desktop_url_opener.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/log.h"

extern char** environ;

namespace simit {

namespace {

class DesktopUrlOpener : public UrlOpener {
public:
    explicit DesktopUrlOpener(std::string program) : program_(std::move(program)) {}

    // No store app on a desktop: the store's web page is opened instead.
    bool opensStoreApps() const override { return false; }

    bool open(const std::string& url) override {
        std::string arg0 = program_;
        std::string arg1 = url;
        std::vector<char*> argv{arg0.data(), arg1.data(), nullptr};
        pid_t pid = -1;
        const int rc = ::posix_spawnp(&pid, program_.c_str(), nullptr, nullptr, argv.data(), environ);
        if (rc != 0) {
            log::error("Cannot start {} to open {}: {}", program_, url, std::strerror(rc));
            return false;
        }
        // The opener usually hands over to another program and exits; reap it so it leaves no zombie.
        std::thread([pid] {
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
        return true;
    }

private:
    std::string program_;
};

}  // namespace

std::unique_ptr<UrlOpener> makeDesktopUrlOpener(std::string program) {
    return std::make_unique<DesktopUrlOpener>(std::move(program));
}

}  // namespace simit
