#include "app/runner.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_assembly.h"
#include "app/settings.h"
#include "platform/log.h"

namespace simit::app {

namespace {

std::uint64_t clockSeed() {
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

int runHeadless(const Options& o, const Settings& settings) {
    Engine engine(o.seed.value_or(1));
    engine.screen() = {720, 1280, 320};
    assembleGame(engine, settings, o);
    const long frames = o.frames.value_or(600);
    for (long i = 0; i < frames; ++i) engine.frame(1.0f / 60.0f);
    std::printf("frames %ld time %.2f\n", frames, engine.time().time);
    return 0;
}

}  // namespace

int run(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    ParseResult parsed = parseCommandLine(args);
    if (!parsed.options) {
        std::fprintf(stderr, "simit: %s\n%s", parsed.error.c_str(), usage().c_str());
        return 2;
    }
    const Options& o = *parsed.options;
    if (o.help) {
        std::fputs(usage().c_str(), stdout);
        return 0;
    }
    if (o.version) {
        std::printf("simit %s\n", SIMIT_VERSION);
        return 0;
    }
    Settings settings;
    if (!o.settingsFile.empty() && !settings.loadFile(o.settingsFile)) return 2;
    for (const std::string& kv : o.sets) settings.setFromArgument(kv);
    setFolders(o);

    if (o.headless) return runHeadless(o, settings);
    (void)clockSeed;
    std::fprintf(stderr, "simit: this build has no desktop backend; use --headless\n");
    return 2;
}

}  // namespace simit::app
