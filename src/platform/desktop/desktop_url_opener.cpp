#include "platform/desktop/desktop_url_opener.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/log.h"

extern char** environ;

namespace simit {

namespace {

using Clock = std::chrono::steady_clock;

// Waits for a child that still runs, off the main thread, so it leaves no zombie.
void reapLater(pid_t pid) {
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

class DesktopUrlOpener : public UrlOpener {
public:
    DesktopUrlOpener(std::string program, double answerWithin_s)
        : program_(std::move(program)), answerWithin_s_(answerWithin_s) {}
    ~DesktopUrlOpener() override {
        for (const Pending& p : pending_) reapLater(p.pid);
    }

    // No store app on a desktop: the store's web page is opened instead.
    bool opensStoreApps() const override { return false; }

    bool open(const std::string& url, OpenDone done) override {
        std::string arg0 = program_;
        std::string arg1 = url;
        std::vector<char*> argv{arg0.data(), arg1.data(), nullptr};
        pid_t pid = -1;
        const int rc = ::posix_spawnp(&pid, program_.c_str(), nullptr, nullptr, argv.data(), environ);
        if (rc != 0) {
            log::error("Cannot start {} to open {}: {}", program_, url, std::strerror(rc));
            if (done) done(false);
            return false;
        }
        pending_.push_back({pid, url, std::move(done), Clock::now()});
        return true;
    }

    void poll() override {
        for (std::size_t i = 0; i < pending_.size();) {
            Pending& p = pending_[i];
            int status = 0;
            const pid_t r = ::waitpid(p.pid, &status, WNOHANG);
            bool answered = true;
            bool opened = true;
            if (r == p.pid) {
                // The opener hands the address on and exits; a failure is its exit status
                // (no browser, no handler for the address).
                opened = WIFEXITED(status) && WEXITSTATUS(status) == 0;
                if (!opened)
                    log::error("{} could not open {} (exit status {})", program_, p.url,
                               WIFEXITED(status) ? WEXITSTATUS(status) : -1);
            } else if (r == 0) {
                // Still running after a while: it has started the browser and stays with it.
                answered = std::chrono::duration<double>(Clock::now() - p.started).count() >= answerWithin_s_;
                if (answered) reapLater(p.pid);
            }
            if (!answered) {
                ++i;
                continue;
            }
            OpenDone done = std::move(p.done);
            pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
            if (done) done(opened);  // may open again: the list is left consistent first
        }
    }

private:
    struct Pending {
        pid_t pid;
        std::string url;
        OpenDone done;
        Clock::time_point started;
    };
    std::string program_;
    double answerWithin_s_;
    std::vector<Pending> pending_;
};

}  // namespace

std::unique_ptr<UrlOpener> makeDesktopUrlOpener(std::string program, double answerWithin_s) {
    return std::make_unique<DesktopUrlOpener>(std::move(program), answerWithin_s);
}

}  // namespace simit
