// The XDG folders: $XDG_DATA_HOME and $XDG_CONFIG_HOME when set to an
// absolute path, else the folders under $HOME; a relative one is ignored, as
// the base directory rule says (it would follow the launch's working folder).
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/paths.h"

namespace {

// The test runs xdgDefaults() under chosen values of HOME and the two XDG variables and compares
// the folders it returns. Environment saves each variable before changing it and restores it on
// destruction, so one object per case keeps cases apart. It must be built before the call and
// outlive it.
class Environment {
public:
    explicit Environment(std::vector<std::pair<const char*, const char*>> values) {
        for (const auto& [name, value] : values) {
            const char* old = std::getenv(name);
            // Copied into a string, since setenv may invalidate the pointer from getenv. nullopt
            // keeps "unset" apart from "set but empty".
            saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
            if (value) ::setenv(name, value, 1);
            else ::unsetenv(name);
        }
    }
    ~Environment() {
        for (const auto& [name, old] : saved_) {
            if (old) ::setenv(name, old->c_str(), 1);
            else ::unsetenv(name);
        }
    }

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST(XdgFolders, AbsoluteFoldersAreTakenAndRelativeOnesIgnored) {
    struct Case {
        const char* data;
        const char* config;
        std::string wantData, wantConfig;
    };
    // An empty value counts as not absolute, and so does "~/.config", because a tilde is expanded
    // by the shell and not here.
    const std::vector<Case> cases = {
        {nullptr, nullptr, "/home/ayse/.local/share/simit", "/home/ayse/.config/simit"},
        {"/srv/data", "/srv/config", "/srv/data/simit", "/srv/config/simit"},
        {"relative/data", "./config", "/home/ayse/.local/share/simit", "/home/ayse/.config/simit"},
        {"", "/etc/xdg-user", "/home/ayse/.local/share/simit", "/etc/xdg-user/simit"},
        {"/srv/data", "~/.config", "/srv/data/simit", "/home/ayse/.config/simit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.data ? c.data : "(unset)") + " " + (c.config ? c.config : "(unset)"));
        Environment env({{"HOME", "/home/ayse"}, {"XDG_DATA_HOME", c.data}, {"XDG_CONFIG_HOME", c.config}});
        const simit::paths::Folders f = simit::paths::xdgDefaults();
        EXPECT_EQ(f.data, c.wantData);
        EXPECT_EQ(f.config, c.wantConfig);
    }
}

}  // namespace
