/*
 * Plays the game through simulated touches and prints a score line for each run and a summary at
 * the end. Bot makes the decisions: beforeFrame presses or releases the finger ahead of a frame,
 * and afterFrame sees from the game state whether a run began or ended. BotSession drives it on an
 * engine of its own in fixed steps, while BotPlayer drives it from inside a running game, once per
 * frame. Either way the calls must alternate around each frame, since a press is released by the
 * next beforeFrame.
 */
#include "app/bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "app/ad_overlay.h"
#include "app/game_assembly.h"
#include "app/launch.h"
#include "app/leap_line.h"
#include "front/menu_controller.h"
#include "platform/ads/simulated_ads.h"
#include "platform/log.h"
#include "platform/portable_math.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "progress/table_day.h"
#include "round/game_controller.h"

namespace simit::app {

namespace {

// planSwing counts in frames of this length and BotSession steps the engine by the same, so a tap
// falls at the swing time it was planned for.
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFinger = 0;
using State = GameController::GameState;

// Where the swing step puts the active bagel after `elapsed` seconds of the swing.
Vector3 swingPoint(const GameData& d, float elapsed) {
    constexpr float pi = 3.1415927f;
    // The angle grows by a quarter of pi per timeAction: the swing is widest at 2 timeActions,
    // back in the middle at 4 and complete at 8, the period planSwing searches.
    const float delta = GameData::SWING_ROTATION_AMOUNT * portable::sin(elapsed / d.timeAction * 0.5f * pi * 0.5f);
    return d.CirclePoint(d.directionRadian + delta);
}

Vector2 screenPointOf(Engine& engine, const RectTransform& rt) {
    return UiSystem::canvasToScreen(rt.rect().center(), engine.screen());
}

}  // namespace

float Bot::leapMissDistance(Vector3 from, Vector3 centre, Vector3 treat) {
    // The qualifier is needed: without it the name would find this member and call itself for
    // ever.
    return app::leapMissDistance(from, centre, treat);
}

// Only presses. The finger stays down for one whole frame and the next beforeFrame lifts it.
void Bot::tap(Engine& engine, Vector2 p) {
    engine.input().press(kFinger, p);
    fingerDown_ = true;
}

// True means a card is up and the bot must do nothing else this frame, even if it only waits or
// finds no close control to tap.
bool Bot::handleAdCard(Engine& engine) {
    const ads::AdCard* card = ads::shownCard(engine);
    if (!card || !card->shown) return false;
    // A rewarded video is watched to its end; an interstitial is closed as soon as it lets us.
    const bool wait = !card->canClose || (card->rewarded && card->remaining_s > 0);
    if (wait) return true;
    if (AdOverlay* overlay = engine.scene().findComponent<AdOverlay>())
        if (GameObject* close = overlay->closeButton.get())
            if (auto* rt = close->getComponent<RectTransform>()) tap(engine, screenPointOf(engine, *rt));
    return true;
}

// Answers each offer once. The flag is cleared when play or the menu is back, so a later offer in
// the same run is answered too.
bool Bot::answerContinueOffer(Engine& engine, GameController& gc) {
    if (gc.gameState == State::Swinging || gc.gameState == State::Menu) {
        offerAnswered_ = false;
        return false;
    }
    RectTransform* panel = gc.panelContinue.get();
    if (!panel || offerAnswered_ || !gc.isContinueOffered()) return false;
    // The panel's buttons, in order: accept, then reject.
    std::vector<RectTransform*> buttons;
    for (Transform* child : panel->transform().children())
        if (child->gameObject().getComponent<Button>())
            if (auto* rt = child->gameObject().getComponent<RectTransform>()) buttons.push_back(rt);
    // Too few buttons leaves the offer unanswered, and the next frame looks again.
    if (buttons.size() < 2) return false;
    // Set before the tap, so a panel still open in the following frames gets no second tap and the
    // continue is counted once.
    offerAnswered_ = true;
    if (!options_.declineContinue) ++continues_;
    tap(engine, screenPointOf(engine, *buttons[options_.declineContinue ? 1 : 0]));
    return true;
}

void Bot::startRunFromMenu(Engine& engine, GameController& gc) {
    // After the launch fade, tap the 3D play button where the camera shows it; try again if nothing started.
    const long long frame = static_cast<long long>(engine.time().frameCount);
    // A negative startTapFrame_ means no tap is pending. After a tap at frame 80 the next try
    // comes at frame 230 at the earliest, unless a run has started.
    if (frame < 70 || (startTapFrame_ >= 0 && frame - startTapFrame_ < 150)) return;
    Camera* cam = gc.cameraMain.get();
    GameObject* button = MenuController::Instance().playButton.get();
    if (!cam || !button) return;
    const Vector3 p = cam->worldToScreenPoint(button->transform().position(), engine.screen().size());
    // A point behind the camera has no usable screen position; no tap is noted, so the next frame
    // tries again.
    if (p.z <= 0) return;
    startTapFrame_ = frame;
    if (options_.tableDay) gc.PlayTableOfDay(*options_.tableDay);
    tap(engine, {p.x, p.y});
}

// Tries every frame of one swing period and keeps the one whose leap passes closest to the treat,
// or farthest from it when a miss is wanted. The result is tapIn_, the number of beforeFrame calls
// until the tap, or -1 for none. Round and score are noted first, so a swing that yields no plan
// is not searched again each frame.
void Bot::planSwing(Engine& engine, GameController& gc) {
    const GameData& d = gc.gameData;
    plannedRound_ = d.round();
    plannedScore_ = d.SCORE;
    tapIn_ = -1;
    const std::vector<GameObject*> treats = engine.scene().findAllWithTag("Karper");
    // The newest treat is this swing's; a caught one may still be flying to the badge.
    GameObject* treat = treats.empty() ? nullptr : treats.back();
    // swingPoint divides by timeAction, so zero must stop here.
    if (!treat || d.timeAction <= 0) return;
    Vector3 ground = treat->transform().position();
    ground.y = d.posSimitWaiting.y;  // it falls straight down to the bagels' height

    // Look one swing period ahead, from the moment the treat has landed.
    const bool miss = options_.missAfter >= 0 && d.SCORE >= options_.missAfter;
    const float landed = GameData::SWING_ROTATION_AMOUNT * 0.5f + kFrame;
    // A timeAction of 0.5 makes a period of 4 seconds, about 240 frames; the two added frames make
    // up for the rounding down.
    const int horizon = static_cast<int>(8 * d.timeAction / kFrame) + 2;
    int best = -1;
    float bestValue = 0;
    // The end is moved out by the landing time, because frames before the landing are skipped and
    // would otherwise shorten the period searched.
    for (int j = 1; j <= horizon + static_cast<int>(landed / kFrame); ++j) {
        const float e = d.elapsedTime + static_cast<float>(j) * kFrame;
        if (e < landed) continue;
        const float dist = leapMissDistance(swingPoint(d, e), d.posSimitWaiting, ground);
        // The strict comparison keeps the earliest of equally good frames.
        if (best < 0 || (miss ? dist > bestValue : dist < bestValue)) {
            best = j;
            bestValue = dist;
        }
    }
    if (best < 0) return;
    if (!miss && options_.reactionFrames > 0) {
        // The timing error may be negative: a best frame of 3 with an error of -5 would give -2,
        // which never counts down to a tap, so 1 is the least. A wanted miss gets no error.
        best = std::max(1, best + static_cast<int>(std::lround(rng_.bell(0.0f, options_.reactionFrames))));
    }
    tapIn_ = best;
}

// Does at most one thing per frame, in order of what covers what: lift the finger, then the ad
// card, the dark cover, the menu, the continue offer and last the swing.
void Bot::beforeFrame(Engine& engine, GameController& gc) {
    if (fingerDown_) {
        engine.input().release(kFinger);
        fingerDown_ = false;
        return;
    }
    if (handleAdCard(engine)) return;
    if (Image* cover = gc.darkCover.get(); cover && cover->gameObject().activeSelf()) {
        // It plays as a player who waits for the screen to clear (a tap under the cover would
        // already leap): the swing is planned again once the cover has gone.
        plannedRound_ = -2;
        return;
    }
    if (gc.gameState == State::Menu) {
        if (!inRun_ && !finished()) startRunFromMenu(engine, gc);
        return;
    }
    if (answerContinueOffer(engine, gc)) return;
    if (gc.gameState != State::Swinging) return;
    const GameData& d = gc.gameData;
    // A changed score can turn a catch into a wanted miss, so a pending tap is planned again. Once
    // the tap is made, tapIn_ is -1 and a new score cannot cause a second one in the same round.
    if (d.round() != plannedRound_ || (d.SCORE != plannedScore_ && tapIn_ > 0)) planSwing(engine, gc);
    // Counted down before the test, so a plan of 1 taps in this very call, ahead of the next
    // frame.
    if (tapIn_ > 0 && --tapIn_ == 0) {
        tap(engine, engine.screen().size() * 0.5f);  // anywhere off the UI: a touch is a tap
        tapIn_ = -1;
    }
}

// A run lasts from leaving the menu until the return to it, so a continued run gives one score.
void Bot::afterFrame(Engine&, GameController& gc) {
    if (!inRun_ && gc.gameState != State::Menu) {
        inRun_ = true;
        startTapFrame_ = -1;
        // Forces a new plan even if the new run's round number equals the last one planned.
        plannedRound_ = -2;
    }
    if (inRun_ && gc.gameState == State::Menu) {
        inRun_ = false;
        scores_.push_back(gc.gameData.SCORE);
    }
}

// Ends a run in progress and counts its score so far; false means there was none, and nothing is
// added.
bool Bot::cutRunShort(const GameController& gc) {
    if (!inRun_) return false;
    inRun_ = false;
    scores_.push_back(gc.gameData.SCORE);
    return true;
}

namespace {

// Needs at least one score. A non-empty note marks a run cut short and selects the tape's checksum
// instead of the last recorded run's.
void printRun(const Bot& bot, const GameController& gc, bool trace, const char* note = "") {
    std::printf("run %zu score %d", bot.scores().size(), bot.scores().back());
    if (trace) {
        // The recorded run's trace as at its last loss; a run cut short, its trace so far.
        const std::optional<Replay>& run = gc.lastRun();
        std::printf(" trace %016llx",
                    static_cast<unsigned long long>(run && !*note ? run->trace : gc.tape().trace().checksum()));
    }
    std::printf("%s\n", note);
    std::fflush(stdout);
}

// With no runs it prints zeros, avoiding both the maximum of an empty list and a division by zero.
void printSummary(const Bot& bot) {
    const auto& s = bot.scores();
    const int best = s.empty() ? 0 : *std::max_element(s.begin(), s.end());
    double sum = 0;
    for (int v : s) sum += v;
    std::printf("runs %zu best %d mean %.1f\n", s.size(), best, s.empty() ? 0.0 : sum / static_cast<double>(s.size()));
    std::fflush(stdout);
}

}  // namespace

// One call stands between two frames: afterFrame judges what the last one did, then beforeFrame
// acts for the next. The summary is tested first because it may have to wait for settled_ long
// after the bot has finished.
void BotPlayer::onFrame() {
    if (summaryDue_ && (!settled_ || settled_())) {
        summaryDue_ = false;
        printSummary(bot_);
    }
    if (bot_.finished()) return;
    GameController& gc = GameController::Instance();
    const std::size_t played = bot_.scores().size();
    bot_.afterFrame(engine(), gc);
    if (bot_.scores().size() != played) printRun(bot_, gc, false);
    if (bot_.finished()) {
        summaryDue_ = !settled_ || !settled_();
        if (!summaryDue_) printSummary(bot_);
    } else {
        bot_.beforeFrame(engine(), gc);
    }
}

// The order of members matters: the game is declared after the engine and so is destroyed before
// it.
struct BotSession::Parts {
    BotOptions options;
    Engine engine;
    Game game;
    GameController* gc = nullptr;
    Bot bot;
    long long budget = 0;
    long long frames = 0;
    Parts(Launch launch, GameSeams seams) : options(launch.bot), engine(launch.bot.seed), bot(launch.bot) {
        const CurrentEngine current(engine);
        const BotOptions& o = options;
        launch.options.headless = true;  // the session plays the bot itself
        game = bootGame(engine, launch, std::move(seams));
        gc = game.play.controller.get();
        // Unless one is given, a generous budget: an hour of play per run.
        budget = o.frameLimit ? *o.frameLimit : 60LL * 60 * 60 * std::max(o.runs, 1);
    }
};

BotSession::BotSession(const Launch& launch, GameSeams seams)
    : parts_(std::make_unique<Parts>(launch, std::move(seams))) {
    const BotOptions& options = parts_->options;
    // Not fatal here: play then returns true at once and finish returns 1, so runBot still ends.
    if (!parts_->gc) log::error("The start scene has no round controller; the bot cannot play");
    if (options.tableDay)
        std::printf("table %s seed %016llx\n", table_day::dayText(*options.tableDay).c_str(),
                    static_cast<unsigned long long>(table_day::seedOf(*options.tableDay)));
}

// Defined here, where Parts is complete, as the unique_ptr needs to delete it.
BotSession::~BotSession() = default;

// Plays up to the given number of frames and returns true once the runs or the budget are used up.
// Progress is kept in Parts, so a caller may play in slices of any size.
bool BotSession::play(long long frames) {
    Parts& p = *parts_;
    if (!p.gc) return true;
    const CurrentEngine current(p.engine);
    for (long long i = 0; i < frames && !p.bot.finished() && p.frames < p.budget; ++i) {
        p.bot.beforeFrame(p.engine, *p.gc);
        p.engine.frame(kFrame);
        const std::size_t played = p.bot.scores().size();
        p.bot.afterFrame(p.engine, *p.gc);
        if (p.bot.scores().size() != played) printRun(p.bot, *p.gc, p.options.trace);
        ++p.frames;
    }
    return p.bot.finished() || p.frames >= p.budget;
}

// Call it once play has returned true. The result is 1 without a controller, or when the default
// budget ran out with no run in progress; a limit that was asked for, or a run cut short, gives 0.
int BotSession::finish() {
    Parts& p = *parts_;
    if (!p.gc) return 1;
    const CurrentEngine current(p.engine);
    const bool limitReached = !p.bot.finished();
    bool stuck = false;
    if (limitReached) {
        // Taken before cutRunShort adds its score, so the log counts only runs played to their
        // end.
        const std::size_t played = p.bot.scores().size();
        if (p.bot.cutRunShort(*p.gc))
            printRun(p.bot, *p.gc, p.options.trace, " (unfinished: the frame limit came first)");
        else stuck = !p.options.frameLimit;
        if (!stuck)
            log::info("The bot stopped at the frame limit ({} frames) with {} of {} runs played", p.frames, played,
                      p.options.runs);
    }
    printSummary(p.bot);
    if (stuck)
        log::error("bot stopped after {} frames with {} of {} runs played", p.frames, p.bot.scores().size(),
                   p.options.runs);
    return stuck ? 1 : 0;
}

int runBot(const Launch& launch, GameSeams seams) {
    BotSession session(launch, std::move(seams));
    while (!session.play(1 << 20)) {}
    return session.finish();
}

}  // namespace simit::app
