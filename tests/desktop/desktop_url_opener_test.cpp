// The desktop's opener program, for real: its exit status says whether the
// address was opened (a desktop with no browser makes the opener fail), a
// program still running after the wait counts as having opened it, and one
// that cannot be started says so at once. The address reaches the program
// as its one argument, untouched.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "platform/desktop/desktop_url_opener.h"
#include "platform/log.h"
#include "support/temp_folder.h"

namespace {

// A shell script standing in for the opener: it writes its argument to a file, then does `then`.
std::string opener(const simit::test::TempFolder& tmp, const std::string& then) {
    const std::string path = tmp.file("opener");
    std::ofstream(path) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << tmp.file("arg") << "'\n" << then << "\n";
    ::chmod(path.c_str(), 0755);
    return path;
}

std::optional<bool> answer(simit::UrlOpener& o, const std::string& url, double within_s = 5) {
    std::optional<bool> got;
    o.open(url, [&](bool opened) { got = opened; });
    const auto start = std::chrono::steady_clock::now();
    while (!got && std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < within_s) {
        o.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return got;
}

TEST(DesktopUrlOpener, TheOpenersAnswerIsWhatThePlayerIsTold) {
    simit::LogCapture log;
    const std::string url = "https://play.example/store/apps/details?id=com.pexa.simit&x=$(touch /tmp/no)";
    struct Case {
        const char* name;
        const char* then;
        bool opened;
    };
    const Case cases[] = {
        {"it hands the page on and exits", "exit 0", true},
        {"no browser: it fails", "exit 3", false},
        {"it stays with the browser it started", "sleep 3", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        simit::test::TempFolder tmp;
        auto o = simit::makeDesktopUrlOpener(opener(tmp, c.then), 0.3);
        const std::optional<bool> got = answer(*o, url);
        ASSERT_TRUE(got.has_value()) << "no answer";
        EXPECT_EQ(*got, c.opened);
        std::string arg;
        std::getline(std::ifstream(tmp.file("arg")), arg);
        EXPECT_EQ(arg, url) << "the address reached the opener changed";
    }
    EXPECT_TRUE(log.hasContaining(simit::LogLevel::Error, "(exit status 3)"));
}

TEST(DesktopUrlOpener, AProgramThatCannotBeStartedIsToldAtOnce) {
    simit::LogCapture log;
    auto o = simit::makeDesktopUrlOpener("/nonexistent/opener");
    std::optional<bool> got;
    EXPECT_FALSE(o->open("https://play.example/", [&](bool opened) { got = opened; }));
    ASSERT_TRUE(got.has_value());
    EXPECT_FALSE(*got);
    EXPECT_TRUE(log.hasContaining(simit::LogLevel::Error, "Cannot start /nonexistent/opener"));
}

}  // namespace
