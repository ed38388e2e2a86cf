#include "app/bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/game_assembly.h"
#include "app/play_scene.h"
#include "app/templates.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "round/agent_simit.h"
#include "round/game_controller.h"
#include "services/global_data.h"

namespace simit::app {

namespace {
constexpr float kFrame = 1.0f / 60.0f;
const Vector2 kTouchPoint{360, 640};

// Where the swing step puts the active bagel after `elapsed` seconds of the swing.
Vector3 swingPoint(const GameData& d, float elapsed) {
    constexpr float pi = 3.1415927f;
    const float delta = GameData::SWING_ROTATION_AMOUNT * std::sin(elapsed / d.timeAction * 0.5f * pi * 0.5f);
    return d.CirclePoint(d.directionRadian + delta);
}
}  // namespace

float Bot::leapMissDistance(Vector3 from, Vector3 centre, Vector3 treat) {
    const Vector3 to = centre + (centre - from);
    const Vector3 seg = to - from;
    const float len2 = glm::dot(seg, seg);
    const float t = len2 > 0 ? std::clamp(glm::dot(treat - from, seg) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::distance(from + seg * t, treat);
}

bool Bot::shouldTap(Engine& engine, GameController& gc) {
    // The newest treat is this swing's; a caught one may still be flying to the badge.
    const std::vector<GameObject*> treats = engine.scene().findAllWithTag("Karper");
    GameObject* treat = treats.empty() ? nullptr : treats.back();
    const GameData& d = gc.gameData;
    if (!treat || d.timeAction <= 0) return false;
    Vector3 ground = treat->transform().position();
    ground.y = d.posSimitWaiting.y;  // it falls straight down to the bagels' height

    // The swing step of the coming frame adds one frame to the elapsed time.
    const float next = d.elapsedTime + kFrame;
    const float dNext = leapMissDistance(swingPoint(d, next), d.posSimitWaiting, ground);
    const float dAfter = leapMissDistance(swingPoint(d, next + kFrame), d.posSimitWaiting, ground);
    const float dPrev = lastDistance_;
    lastDistance_ = dNext;

    const bool miss = options_.missAfter >= 0 && static_cast<int>(d.round()) >= options_.missAfter;
    const bool landed = d.elapsedTime >= GameData::SWING_ROTATION_AMOUNT * 0.5f;
    if (!landed) return false;
    if (miss) return dNext >= dPrev && dNext >= dAfter && dNext > 2.5f;  // the worst moment of the swing
    // The best moment: the closest pass of this part of the swing; after a whole period any closest pass.
    const bool closest = dNext <= dPrev && dNext <= dAfter;
    const bool seenWholeSwing = d.elapsedTime > 8 * d.timeAction;
    return closest && (dNext < 0.25f || seenWholeSwing);
}

void Bot::answerContinueOffer(Engine& engine, GameController& gc) {
    using S = GameController::GameState;
    if (gc.gameState == S::Swinging || gc.gameState == S::Menu) {
        offerAnswered_ = false;
        return;
    }
    RectTransform* panel = gc.panelContinue.get();
    if (!panel || glm::distance(panel->transform().localPosition(), gc.panelContinuePosition) > 1e-3f) return;
    const double now = engine.time().time;
    if (!offerAnswered_) {
        offerAnswered_ = true;
        offerAnsweredAt_ = now;
        if (options_.declineContinue) gc.ContinueReject();
        else gc.ContinueAccept();
    } else if (!options_.declineContinue && now - offerAnsweredAt_ > 60) {
        gc.ContinueReject();  // the video never ended: take the loss
        offerAnsweredAt_ = now + 1e9;
    }
}

void Bot::beforeFrame(Engine& engine, GameController& gc) {
    Input& input = engine.input();
    if (fingerDown_) {
        input.release(0, kTouchPoint);
        fingerDown_ = false;
        return;
    }
    using S = GameController::GameState;
    // From the second frame on: the controller's first frame starts the menu's own fade.
    if (gc.gameState == S::Menu && !inRun_ && !starting_ && !finished() && engine.time().frameCount > 0) {
        gc.HideMenuWithAnimation();
        starting_ = true;
        return;
    }
    answerContinueOffer(engine, gc);
    if (gc.gameState == S::Swinging) {
        if (gc.gameData.elapsedTime == 0) lastDistance_ = 1e30f;
        if (shouldTap(engine, gc)) {
            input.press(0, kTouchPoint);
            fingerDown_ = true;
            lastDistance_ = 1e30f;
        }
    }
}

void Bot::afterFrame(Engine&, GameController& gc) {
    using S = GameController::GameState;
    if (starting_ && gc.gameState != S::Menu) {
        starting_ = false;
        inRun_ = true;
    }
    if (inRun_ && gc.gameState == S::Menu) {
        inRun_ = false;
        scores_.push_back(gc.gameData.SCORE);
    }
}

int runBot(const BotOptions& options) {
    if (!options.dataDir.empty()) {
        paths::Folders f = paths::get();
        f.data = options.dataDir;
        f.config = options.dataDir;
        if (f.assets.empty()) f.assets = findAssets();
        files::createDirectories(f.data);
        paths::set(f);
    }
    Engine engine(options.seed);
    registerTemplates(engine.resources());
    PlayScene play;
    engine.assemble([&play](Scene& s) {
        s.createObject("GlobalData").addComponent<GlobalData>();  // registers the sounds
        play = buildPlayScene(s);
    });

    Bot bot(options);
    // A generous budget: a run without a fork hunt cannot last longer than its swings.
    const long long budget = 60LL * 60 * 30 * std::max(options.runs, 1);
    long long frames = 0;
    while (!bot.finished() && frames < budget) {
        GameController* gc = play.controller.get();
        if (!gc) break;
        bot.beforeFrame(engine, *gc);
        engine.frame(kFrame);
        const std::size_t played = bot.scores().size();
        bot.afterFrame(engine, *gc);
        if (bot.scores().size() != played) {
            std::printf("run %zu score %d\n", bot.scores().size(), bot.scores().back());
            std::fflush(stdout);
        }
        ++frames;
    }
    const auto& s = bot.scores();
    const int best = s.empty() ? 0 : *std::max_element(s.begin(), s.end());
    double sum = 0;
    for (int v : s) sum += v;
    std::printf("runs %zu best %d mean %.1f\n", s.size(), best, s.empty() ? 0.0 : sum / static_cast<double>(s.size()));
    std::fflush(stdout);
    if (!bot.finished()) log::error("bot stopped after {} frames with {} of {} runs played", frames, s.size(), options.runs);
    return bot.finished() ? 0 : 1;
}

}  // namespace simit::app
