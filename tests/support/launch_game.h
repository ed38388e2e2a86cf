// Runs the real program as a player's shell would: its arguments, an
// environment changed from the test's own, its output and errors captured in
// files of a temporary folder, its exit status read back. A launch that does
// not end within its time is killed (status 124), so a hang fails the test
// instead of stopping the suite. A launch may run as an ordinary user
// (nobody) when the tests run as root, whom file modes do not stop. Test
// thread only.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/files.h"
#include "support/temp_folder.h"

namespace simit::test {

struct LaunchOptions {
    std::vector<std::string> args;
    std::vector<std::string> set;    // "NAME=value" in the environment
    std::vector<std::string> unset;  // names taken out of it
    bool asOrdinaryUser = false;     // root runs it as nobody; anyone else as themselves
    std::string workingFolder;       // where it starts; empty: the test's own
    int timeout_s = 60;
};

struct LaunchResult {
    int status = -1;  // the exit status; 124 when it was killed for taking too long
    std::string out;
    std::string err;
};

inline std::string shellQuoted(const std::string& text) {
    std::string out = "'";
    for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Whether a launch can meet the file modes an ordinary user meets.
inline bool canRunAsOrdinaryUser() {
    return ::geteuid() != 0 || std::system("command -v setpriv >/dev/null 2>&1") == 0;
}

inline LaunchResult launchGame(const std::string& executable, const TempFolder& tmp, const LaunchOptions& o) {
    const std::string out = tmp.file(".launch-out"), err = tmp.file(".launch-err");
    std::string command = o.workingFolder.empty() ? std::string() : "cd " + shellQuoted(o.workingFolder) + " && ";
    command += "timeout -k 5 " + std::to_string(o.timeout_s) + " env";
    for (const std::string& name : o.unset) command += " -u " + shellQuoted(name);
    for (const std::string& kv : o.set) command += " " + shellQuoted(kv);
    if (o.asOrdinaryUser && ::geteuid() == 0) command += " setpriv --reuid=65534 --regid=65534 --clear-groups";
    command += " " + shellQuoted(executable);
    for (const std::string& a : o.args) command += " " + shellQuoted(a);
    command += " >" + shellQuoted(out) + " 2>" + shellQuoted(err) + " </dev/null";
    const int raw = std::system(command.c_str());
    LaunchResult r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = files::readText(out).value_or("");
    r.err = files::readText(err).value_or("");
    ::unlink(out.c_str());
    ::unlink(err.c_str());
    return r;
}

}  // namespace simit::test
