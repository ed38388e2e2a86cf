#include "app/runner.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/bot.h"
#include "app/command_line.h"
#include "app/data_folder.h"
#include "app/game_assembly.h"
#include "app/headless/headless_seams.h"
#include "app/settings.h"
#include "platform/posix/lock_file.h"
#include "platform/log.h"

#ifdef SIMIT_HAVE_DESKTOP
#include "platform/desktop/desktop_app.h"
#include "platform/desktop/desktop_share.h"
#include "platform/desktop/desktop_url_opener.h"
#include "platform/desktop/sdl_audio.h"
#endif

namespace simit::app {

namespace {

int runHeadless(const Options& o, const Settings& settings) {
    Engine engine(o.seed.value_or(1));
    engine.screen() = {720, 1280, 320};
    assembleGame(engine, settings, headlessSeams());
    const long frames = o.frames.value_or(kHeadlessFrames);
    for (long i = 0; i < frames; ++i) engine.frame(1.0f / 60.0f);
    std::printf("frames %ld time %.2f\n", frames, engine.time().time);
    return 0;
}

#ifdef SIMIT_HAVE_DESKTOP
int runWindowed(const Options& o, const Settings& settings) {
    DesktopOptions d;
    d.width = o.width;
    d.height = o.height;
    d.fullscreen = o.fullscreen;
    d.screenshotPath = o.screenshot;
    d.frames = static_cast<int>(o.frames.value_or(o.screenshot.empty() ? 0 : kScreenshotFrames));
    d.seed = o.seed.value_or(0);
    d.vsync = !o.noVsync;
    d.framesInFlight = o.framesInFlight;
    d.reportStart = o.reportStart;
    d.folders = settings.folders;
    const bool mute = o.mute;
    BotOptions bot;
    bot.runs = o.bot ? o.runs : 0;
    bot.seed = o.seed.value_or(1);
    bot.missAfter = o.botMissAfter;
    bot.reactionFrames = o.botReactionFrames;
    bot.declineContinue = o.botDeclineContinue;
    return runDesktop(d, [&settings, mute, bot](Engine& engine) {
        GameSeams seams;
        // --mute keeps this launch silent without touching the saved sound switch.
        std::shared_ptr<SdlAudio> audio = mute ? nullptr : std::make_shared<SdlAudio>();
        seams.audio = audio;
        if (auto* hooks = engine.get<DesktopHooks>()) {
            // In the background time stops and the sound pauses, as on the phone.
            if (audio) {
                hooks->onPause = [audio] { audio->pauseAll(); };
                hooks->onResume = [audio] { audio->resumeAll(); };
            }
        }
        seams.share = std::shared_ptr<ShareSheet>(makeDesktopShareSheet());
        seams.urlOpener = std::shared_ptr<UrlOpener>(makeDesktopUrlOpener());
        assembleGame(engine, settings, std::move(seams));
        if (bot.runs > 0) engine.scene().createObject("Bot").addComponent<BotPlayer>(bot);  // the bot plays in the window
    });
}
#endif

}  // namespace

int run(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const Result<Options> parsed = parseCommandLine(args);
    if (!parsed) {
        std::fprintf(stderr, "simit: %s\n%s\n", parsed.message().c_str(), kTryHelp);
        return 2;
    }
    const Options& o = *parsed;
    if (o.help) {
        std::fputs(usage().c_str(), stdout);
        return 0;
    }
    if (o.helpSettings) {
        std::fputs(Settings::help().c_str(), stdout);
        return 0;
    }
    if (o.version) {
        std::printf("simit %s\n", SIMIT_VERSION);
        return 0;
    }
    for (const std::string& w : o.warnings) log::warning("{}", w);
    Settings settings;
    if (!o.settingsFile.empty() && !settings.loadFile(o.settingsFile)) return 2;
    for (const std::string& kv : o.sets) settings.setFromCommandLine(kv);
    settings.folders = foldersFor(o);
    // Before anything reads or writes the data folder: one launch at a time on it.
    std::unique_ptr<FolderLock> folderLock;
    if (!holdDataFolder(*makeLockFileLocker(), settings.folders.data, folderLock)) return 1;

    if (o.bot && o.headless) {
        BotOptions b;
        b.runs = o.runs;
        b.seed = o.seed.value_or(1);
        b.missAfter = o.botMissAfter;
        b.reactionFrames = o.botReactionFrames;
        b.declineContinue = o.botDeclineContinue;
        if (o.frames) b.frameLimit = *o.frames;
        return runBot(b, settings, headlessSeams());
    }
    if (o.headless) return runHeadless(o, settings);
#ifdef SIMIT_HAVE_DESKTOP
    return runWindowed(o, settings);
#else
    std::fprintf(stderr, "simit: this build has no desktop backend; use --headless\n");
    return 2;
#endif
}

}  // namespace simit::app
