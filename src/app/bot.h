// The bot: plays the round by itself through the engine's input, as a player
// does. During a swing it predicts where the active bagel will stand in the
// next frames, and presses when the leap from there (a straight line through
// the waiting bagel to the mirrored point) passes closest to the treat's
// ground point; after the run's score reaches `missAfter` it presses at the
// worst moment instead, so the leap misses. Runs are started directly with
// the controller's run start (the menu's play control, fades included). A
// continue offer is accepted (or, with declineContinue, rejected) once it has
// slid in; a run ends, and its score counts, when the menu is back.
// Main thread only; a bot drives one engine at a time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine.h"

class GameController;

namespace simit::app {

struct BotOptions {
    int runs = 1;
    std::uint64_t seed = 1;
    int missAfter = -1;           // miss on purpose once the run's score reaches this (-1: never)
    bool declineContinue = false;  // reject the continue offer instead of accepting it
    std::string dataDir;          // the save goes here (empty: the folders already set)
};

class Bot {
public:
    explicit Bot(const BotOptions& options) : options_(options) {}

    // Before each frame: starts runs, presses and releases the finger.
    void beforeFrame(Engine& engine, GameController& gc);
    // After each frame: notices the end of a run.
    void afterFrame(Engine& engine, GameController& gc);

    bool finished() const { return static_cast<int>(scores_.size()) >= options_.runs; }
    const std::vector<int>& scores() const { return scores_; }

    // Distance from the treat's ground point to the leap that a tap would start with the
    // active bagel at `from` and the waiting bagel at `centre` (a segment to the mirror point).
    static float leapMissDistance(Vector3 from, Vector3 centre, Vector3 treat);

private:
    bool shouldTap(Engine& engine, GameController& gc);
    // Answers a continue offer once it has slid in; gives up on a video that never ends.
    void answerContinueOffer(Engine& engine, GameController& gc);

    BotOptions options_;
    std::vector<int> scores_;
    bool inRun_ = false;
    bool starting_ = false;
    bool fingerDown_ = false;
    float lastDistance_ = 1e30f;
    bool offerAnswered_ = false;
    double offerAnsweredAt_ = 0;
};

// Makes an engine, assembles the play scene and plays `runs` runs in headless
// frames of 1/60 s; prints "run <n> score <s>" per run and then
// "runs <n> best <b> mean <m>" on standard output. Returns 0, or 1 when the
// runs did not finish within the frame budget.
int runBot(const BotOptions& options);

}  // namespace simit::app
