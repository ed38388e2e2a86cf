// The development catalogue server (tools/catalogue-server) against the real
// catalogue: its replies must be read as the service's are. The test starts
// the server on a free loopback port and stops it by its process id.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "catalogue/language_support.h"
#include "catalogue_world.h"
#include "platform/files.h"

// POSIX leaves this declaration to the program. Passing it on gives the child the test's own
// environment.
extern char** environ;

namespace PG = Pexa::GameList;
using catalogue_test::CatalogueWorld;

namespace {

// Owns the child process for its lifetime. If any step of the start fails, url() stays empty and
// the test is skipped.
class DevServer {
public:
    DevServer() {
        int out[2];
        if (::pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's standard output becomes the pipe's write end, from which the constructor
        // reads the address.
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::string script = std::string(SIMIT_SOURCE_DIR) + "/tools/catalogue-server/catalogue_server.py";
        std::string data = std::string(SIMIT_SOURCE_DIR) + "/tools/catalogue-server/sample";
        // Port 0 lets the system pick a free port, so the address is known only from the output.
        // Without -u Python would hold that line back in its buffer, and the read below would
        // wait.
        std::vector<std::string> args = {"python3", "-u", script, "--port", "0", "--data", data};
        std::vector<char*> argv;
        // These pointers lead into the strings of `args`, which must not change before the spawn.
        // The list has to end with a null.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (::posix_spawnp(&pid_, "python3", &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        // The first line names the address: "catalogue on http://127.0.0.1:PORT (...)".
        std::string line;
        // Read byte by byte up to the newline. The parent has closed its write end, so a child
        // that exits early ends the loop instead of blocking it.
        char ch;
        while (pid_ > 0 && ::read(out[0], &ch, 1) == 1 && ch != '\n') line += ch;
        ::close(out[0]);
        const std::string prefix = "http://127.0.0.1:";
        if (const auto at = line.find(prefix); at != std::string::npos) {
            const auto end = line.find_first_not_of("0123456789", at + prefix.size());
            if (end != at + prefix.size()) url_ = line.substr(at, end - at);
        }
    }
    ~DevServer() {
        // The guard matters: kill() with -1 would signal every process the user may signal.
        // Waiting afterwards leaves no zombie.
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& url() const { return url_; }

private:
    pid_t pid_ = -1;
    std::string url_;
};

TEST(DevCatalogueServer, ItsRepliesAreReadLikeTheServices) {
    DevServer server;
    if (server.url().empty()) GTEST_SKIP() << "python3 could not start the development server";
    CatalogueWorld world;
    // The world's constructor pointed the catalogue at its own loopback server. Only the address
    // is replaced, and before start() runs the first frame.
    PG::CatalogueConfig config = PG::catalogueConfig();
    config.baseUrl = server.url();
    PG::setCatalogueConfig(config);
    PG::PexaGameList* list = &world.start();
    ASSERT_TRUE(world.runUntil([&] { return list->isLoadingCompleted; }));
    EXPECT_EQ(list->gameIdList(),
              (std::vector<std::string>{"cay-ocagi", "tavla-ustasi", "kedi-kosusu", "balon-patlat"}));
    // The world's game id is "simit"; that entry arrives here, while the id list above holds the
    // other four.
    ASSERT_TRUE(list->thisGameData);
    EXPECT_EQ(list->thisGameData->android, "market://details?id=com.pexa.simit");
    EXPECT_EQ(list->thisGameData->version, 3);
    PG::LanguageSupport::currentLang() = PG::LANGUAGE::TR;
    EXPECT_EQ((*list->gameDataList.find("cay-ocagi"))->name(), "\u00C7ay Oca\u011F\u0131");

    // Counts only textures that exist and have a width, so a failed picture keeps the count below
    // four and the wait runs to its bound.
    int pictures = 0;
    for (const std::string& id : list->gameIdList())
        list->LoadImage(id, "tr", [&](std::shared_ptr<simit::Texture> t) { pictures += t && t->width > 0; });
    ASSERT_TRUE(world.runUntil([&] { return pictures == 4; }));
    EXPECT_TRUE(simit::files::exists(world.imagesPath() + "/kedi-kosusu_tr.png"));
    EXPECT_TRUE(simit::files::exists(world.imagesPath() + "/balon-patlat_en.png"));  // no Turkish texts
}

}  // namespace
