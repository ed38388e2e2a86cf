// The bot: plays the whole game by itself through the engine's input, as a
// player does. In the menu it taps the 3D play button; during a swing it
// works out, from the positions, the moment at which the leap (a straight
// line from the swinging bagel through the waiting one to the mirrored point)
// passes closest to the treat, and taps then, give or take a human reaction
// error drawn from its own seeded generator (so faster swings get missed and
// runs end). Once the run's score reaches `missAfter` it taps at the worst
// moment instead. It answers a continue offer with the panel's buttons and
// closes ad cards with their close control (a rewarded video once it has run
// to its end). Main thread only; a bot drives one engine at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/game_assembly.h"
#include "app/settings.h"
#include "platform/engine.h"
#include "platform/random.h"

class GameController;

namespace simit::app {

struct Launch;

struct BotOptions {
    int runs = 1;
    std::uint64_t seed = 1;
    int missAfter = -1;            // miss on purpose once the run's score reaches this (-1: never)
    bool declineContinue = false;  // reject the continue offer instead of accepting it
    float reactionFrames = 2.0f;   // spread of the tap's timing error, in frames (0: a perfect player)
    std::optional<long long> frameLimit;  // runBot: frames before play stops (none: an hour of play per run)
    bool trace = false;                   // each run's line ends with the checksum of its event trace
    std::optional<std::int32_t> tableDay;  // every run plays that day's table (progress/table_day.h)

    bool operator==(const BotOptions&) const = default;
};

class Bot {
public:
    explicit Bot(const BotOptions& options) : options_(options), rng_(options.seed * 7919 + 17) {}

    // Before each frame: taps (press now, release before the next frame).
    void beforeFrame(Engine& engine, GameController& gc);
    // After each frame: notices the end of a run.
    void afterFrame(Engine& engine, GameController& gc);

    bool finished() const { return static_cast<int>(scores_.size()) >= options_.runs; }
    // Play stops in the middle of a run: its score so far counts as the run's. False when no run was on.
    bool cutRunShort(const GameController& gc);
    const std::vector<int>& scores() const { return scores_; }
    int continuesAccepted() const { return continues_; }

    // Distance from the treat's ground point to the leap that a tap would start with the
    // active bagel at `from` and the waiting bagel at `centre` (a segment to the mirror point).
    static float leapMissDistance(Vector3 from, Vector3 centre, Vector3 treat);

private:
    void tap(Engine& engine, Vector2 screenPoint);
    bool handleAdCard(Engine& engine);
    bool answerContinueOffer(Engine& engine, GameController& gc);
    void startRunFromMenu(Engine& engine, GameController& gc);
    void planSwing(Engine& engine, GameController& gc);

    BotOptions options_;
    Random rng_;
    std::vector<int> scores_;
    int continues_ = 0;
    bool inRun_ = false;
    bool fingerDown_ = false;
    long long startTapFrame_ = -1;
    // The plan of the current swing: tap in this many frames (-1: none).
    int tapIn_ = -1;
    float plannedRound_ = -2;
    int plannedScore_ = -1;
    bool offerAnswered_ = false;
};

// The bot as a component of the scene, for a window the bot plays in: each
// frame it looks at what the frame did and queues its touch for the next.
// Prints the same "run <n> score <s>" lines and summary as runBot.
// `settled`, when given, holds the summary back until it answers true (the
// web build: until the data folder is stored, so that whoever reads the
// summary as the end finds the runs' record kept, as on a disk).
class BotPlayer : public Component {
public:
    explicit BotPlayer(const BotOptions& options, std::function<bool()> settled = nullptr)
        : bot_(options), settled_(std::move(settled)) {}

protected:
    void onFrame() override;

private:
    Bot bot_;
    std::function<bool()> settled_;
    bool summaryDue_ = false;
};

// Makes an engine, boots the launch's game on it headless (app/launch.h) with `seams` and plays
// the launch's bot's `runs` runs in headless
// frames of 1/60 s; prints "run <n> score <s>" per run (with `trace`,
// " trace <16 hex digits>" after it) and then "runs <n> best <b> mean <m>"
// on standard output; a day's table is named first ("table 2027-01-05 seed
// <16 hex digits>"). At the frame limit a run still going (a perfect
// player's) ends there: its line says so and its score counts. The same
// session on every build prints the same lines.
class BotSession {
public:
    BotSession(const Launch& launch, GameSeams seams);
    ~BotSession();
    BotSession(const BotSession&) = delete;
    BotSession& operator=(const BotSession&) = delete;
    // Plays up to `frames` more frames; true once the runs are played or the frame limit came.
    bool play(long long frames);
    // Ends the session (an unfinished run's line, the summary); 0, or 1 when the limit came while
    // no run was being played and none was asked for (the bot could not get a run going).
    int finish();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

// A BotSession played to its end at once.
int runBot(const Launch& launch, GameSeams seams);

}  // namespace simit::app
