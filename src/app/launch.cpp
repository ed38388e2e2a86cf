/*
 * Turns options and settings into a Launch, then boots the game from it. Settings come from the
 * named file or else the served text, with the command line's pairs applied last. Booting
 * assembles the game first, because the replay code and the bot are added to the finished scene.
 */
#include "app/launch.h"

#include <utility>

#include "front/menu_replays.h"
#include "platform/files.h"
#include "platform/log.h"

namespace simit::app {

Launch makeLaunch(Options options, Settings settings) {
    Launch launch;
    // Refers to the parameter itself, so every read through it must come before options is moved
    // into the launch.
    const Options& o = options;
    launch.bot.runs = o.bot ? o.runs : 0;
    launch.bot.seed = o.seed.value_or(1);
    launch.bot.missAfter = o.botMissAfter;
    launch.bot.reactionFrames = o.botReactionFrames;
    launch.bot.declineContinue = o.botDeclineContinue;
    launch.bot.trace = o.botTrace;
    launch.bot.tableDay = o.botTableDay;
    if (o.frames) launch.bot.frameLimit = *o.frames;
    // Unlike the bot's seed, which falls back to 1 everywhere, this one falls back to 0 in a
    // window.
    launch.seed = o.seed.value_or(o.headless ? 1 : 0);
    if (o.width > 0 && o.height > 0) {
        launch.screen.width = o.width;
        launch.screen.height = o.height;
    }
    launch.replay = o.replay;
    launch.options = std::move(options);
    launch.settings = std::move(settings);
    return launch;
}

std::optional<Launch> readLaunch(Options options, const std::optional<std::string>& served) {
    Settings settings;
    if (!options.settingsFile.empty()) {
        if (!settings.loadFile(options.settingsFile)) return std::nullopt;
    } else if (served && served->size() > files::caps::kSettings) {
        log::error("The served settings.txt is larger than {} bytes; the defaults apply", files::caps::kSettings);
    } else if (served) {
        settings.loadText(*served, "settings.txt");
    }
    for (const std::string& kv : options.sets) settings.setFromCommandLine(kv);
    return makeLaunch(std::move(options), std::move(settings));
}

Game bootGame(Engine& engine, const Launch& launch, GameSeams seams, std::function<bool()> botSettled) {
    const bool headless = launch.options.headless;
    // Must precede assembly, which picks the mesh detail from the engine's screen.
    if (headless) engine.screen() = launch.screen;
    Game game = assembleGame(engine, launch.settings, std::move(seams));
    // A run without a window plays a replay or the bot itself; a window's menu offers the replay
    // once it is up (or says why it cannot), and the bot plays in it as a player would.
    if (headless) return game;
    // When a replay was asked for but its code is empty, a single space stands in, so the menu
    // still receives a non-empty start code.
    if (!launch.options.replay.empty())
        if (MenuReplays* replays = engine.scene().findComponent<MenuReplays>())
            replays->startCode = launch.replay.empty() ? std::string(" ") : launch.replay;
    if (launch.bot.runs > 0)
        engine.scene().createObject("Bot").addComponent<BotPlayer>(launch.bot, std::move(botSettled));
    return game;
}

}  // namespace simit::app
