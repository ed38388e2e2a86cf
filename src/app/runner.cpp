/*
 * Turns the command line into one run of the program and its exit code. Options that only print
 * something are answered first; then the launch is read, the data folder is locked, and one of
 * four ways to run is chosen: bot, headless replay, plain headless or windowed. The headless runs
 * here step the engine themselves at a fixed 1/60 second, while the windowed one hands a boot
 * callback to runDesktop.
 */
#include "app/runner.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/bot.h"
#include "app/command_line.h"
#include "app/data_folder.h"
#include "app/game_assembly.h"
#include "app/headless/headless_seams.h"
#include "app/launch.h"
#include "app/settings.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/posix/lock_file.h"
#include "progress/replay_code.h"
#include "round/game_controller.h"

#ifdef SIMIT_HAVE_DESKTOP
#include "platform/desktop/desktop_app.h"
#include "platform/desktop/desktop_feel.h"
#include "platform/desktop/desktop_share.h"
#include "platform/desktop/desktop_url_opener.h"
#include "platform/desktop/sdl_audio.h"
#endif

namespace simit::app {

namespace {

// The text --replay names: the code itself, or what the file it names holds (empty, with an
// error line, when it cannot be read).
std::string replayOptionText(const std::string& value) {
    // The mark may stand anywhere in the value and decides before the disk is touched: such a
    // value is never opened as a file.
    if (value.find("SIMIT-") != std::string::npos) return value;
    const auto text = files::readText(value, replay_code::kMostChars);
    if (!text) {
        log::error("The replay file {} cannot be read: {}", value, text.message());
        return {};
    }
    return *text;
}

// A file that could not be read arrives here as empty text, after its own error line.
replay_code::Reading readReplayOption(const std::string& value) {
    return replay_code::read(replayOptionText(value), SIMIT_VERSION);
}

// The recording's version is named only when the reading carries one; otherwise the general
// description is used.
void tellRefusal(const replay_code::Reading& r) {
    if (r.problem == replay_code::Problem::OtherVersion && !r.version.empty())
        log::error("The replay was recorded by version {}; this is version {}, which cannot show it", r.version,
                   SIMIT_VERSION);
    else log::error("The replay cannot be shown: {}", replay_code::describe(r.problem));
}

// Plays the replay headless from its start to its end and prints how it ended.
int runReplayHeadless(const Launch& launch) {
    // The code is decoded before any engine exists, so a bad one costs no game start.
    const replay_code::Reading reading = readReplayOption(launch.options.replay);
    if (!reading.replay) {
        tellRefusal(reading);
        return 1;
    }
    Engine engine(launch.seed);
    const Game game = bootGame(engine, launch, headlessSeams());
    GameController* gc = game.play.controller.get();
    if (!gc) return 1;
    std::optional<bool> whole;
    auto told = gc->moments.replayEnded;
    // Wraps the handler set while the game was assembled, so the result is noted here and the
    // earlier listener still hears it.
    gc->moments.replayEnded = [&whole, told](bool w, int score) {
        whole = w;
        if (told) told(w, score);
    };
    engine.frame(1.0f / 60.0f);
    // The replay is handed over before the run starts, so that the run is the replayed one.
    gc->PlayReplay(*reading.replay);
    gc->StartRunNow();
    // A limit for a replay that never reports its end: 600 spare frames are ten seconds, so one
    // ending at frame 3600 gets at most 4200 steps. If the limit is hit, `whole` stays unset and
    // counts as not shown.
    const long long most = reading.replay->endFrame() + 600;
    for (long long i = 0; i < most && gc->isReplaying(); ++i) engine.frame(1.0f / 60.0f);
    // The played score stands beside the recorded one, and the checksum is padded to 16 hex digits
    // so that runs compare as plain text.
    std::printf("replay score %d of %d (%s) trace %016llx\n", gc->gameData.SCORE, reading.replay->score,
                whole.value_or(false) ? "shown whole" : "cannot be shown by this version",
                static_cast<unsigned long long>(gc->tape().trace().checksum()));
    return whole.value_or(false) ? 0 : 1;
}

int runHeadless(const Launch& launch) {
    Engine engine(launch.seed);
    bootGame(engine, launch, headlessSeams());
    const long frames = launch.options.frames.value_or(kHeadlessFrames);
    for (long i = 0; i < frames; ++i) engine.frame(1.0f / 60.0f);
    std::printf("frames %ld time %.2f\n", frames, engine.time().time);
    return 0;
}

#ifdef SIMIT_HAVE_DESKTOP
// Takes the launch by value: the boot callback refers to this copy, which lives until runDesktop
// returns.
int runWindowed(Launch launch) {
    const Options& o = launch.options;
    DesktopOptions d;
    d.width = o.width;
    d.height = o.height;
    d.fullscreen = o.fullscreen;
    d.screenshotPath = o.screenshot;
    // An explicit frame count wins; without one, a screenshot run gets kScreenshotFrames and any
    // other run gets 0.
    d.frames = static_cast<int>(o.frames.value_or(o.screenshot.empty() ? 0 : kScreenshotFrames));
    d.seed = launch.seed;
    d.vsync = !o.noVsync;
    d.framesInFlight = o.framesInFlight;
    d.reportStart = o.reportStart;
    d.folders = launch.settings.folders;
    // Only the text is fetched here. Unlike the headless path, nothing is decoded or refused at
    // this point.
    if (!o.replay.empty()) launch.replay = replayOptionText(o.replay);
    return runDesktop(d, [&launch](Engine& engine) {
        GameSeams seams;
        // --mute keeps this launch silent without touching the saved sound switch.
        std::shared_ptr<SdlAudio> audio = launch.options.mute ? nullptr : std::make_shared<SdlAudio>();
        seams.audio = audio;
        if (auto* hooks = engine.get<DesktopHooks>()) {
            // In the background time stops and the sound pauses, as on the phone.
            if (audio) {
                // The hooks hold their own share of the audio, so it lives as long as they do. A
                // muted launch has no audio and sets neither hook.
                hooks->onPause = [audio] { audio->pauseAll(); };
                hooks->onResume = [audio] { audio->resumeAll(); };
            }
        }
        seams.share = std::shared_ptr<ShareSheet>(makeDesktopShareSheet());
        seams.urlOpener = std::shared_ptr<UrlOpener>(makeDesktopUrlOpener());
        seams.paste = std::shared_ptr<PasteBoard>(makeDesktopPasteBoard());
        seams.haptics = std::shared_ptr<Haptics>(makeDesktopHaptics());
        bootGame(engine, launch, std::move(seams));
    });
}
#endif

}  // namespace

// Returns 0 on success and for the printed answers, 1 when the data folder cannot be held or a
// headless replay is not shown whole, and 2 for a bad command line, an unreadable launch or a
// build without the needed backend.
int run(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const Result<Options> parsed = parseCommandLine(args);
    if (!parsed) {
        std::fprintf(stderr, "simit: %s\n%s\n", parsed.message().c_str(), kTryHelp);
        return 2;
    }
    const Options& o = *parsed;
    // This and the next two answers come before the folder lock, so they work while another launch
    // holds it.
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
    std::optional<Launch> read = readLaunch(o);
    if (!read) return 2;
    Launch& launch = *read;
    launch.settings.folders = foldersFor(o);
    // Before anything reads or writes the data folder: one launch at a time on it.
    std::unique_ptr<FolderLock> folderLock;
    // The lock is a local of run, so it is held until the chosen run has returned.
    if (!holdDataFolder(*makeLockFileLocker(), launch.settings.folders.data, folderLock)) return 1;

    // The order decides between options: with --headless, the bot wins over a replay. Without
    // --headless, neither branch applies and the windowed run follows.
    if (o.bot && o.headless) return runBot(launch, headlessSeams());
    if (o.headless && !o.replay.empty()) return runReplayHeadless(launch);
    if (o.headless) return runHeadless(launch);
#ifdef SIMIT_HAVE_DESKTOP
    return runWindowed(std::move(launch));
#else
    std::fprintf(stderr, "simit: this build has no desktop backend; use --headless\n");
    return 2;
#endif
}

}  // namespace simit::app
