// The whole game booted on a headless engine, as the program's headless run
// boots it (a launch of these settings, bootGame): a temporary data folder
// (save file, catalogue cache, preferences), the build's baked assets, the
// headless recorders (kept typed: `audio`, `seams`) and the simulated ad
// networks. A test may write a save and change settings before launch().
// Every tap goes through the engine's input in screen pixels, as a player's
// does: UI controls by their rectangle, the 3D play button where the camera
// shows it, leaps at a moment worked out from the swing. Frames are 1/60 s.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/ad_overlay.h"
#include "app/bot.h"
#include "app/game_assembly.h"
#include "app/headless/headless_seams.h"
#include "app/launch.h"
#include "app/settings.h"
#include "front/menu_controller.h"
#include "platform/ads/simulated_ads.h"
#include "platform/engine.h"
#include "platform/headless/headless_audio.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "progress/game_progress.h"
#include "progress/progress_codec.h"
#include "round/agent_simit.h"
#include "round/game_controller.h"
#include "support/temp_folder.h"

namespace scenario {

inline constexpr float kFrame = 1.0f / 60.0f;
using State = GameController::GameState;

// Clips as the audio backend names them (the registered sounds' resource paths).
inline constexpr const char* kPoint = "Sounds/point_increase";
inline constexpr const char* kTap = "Sounds/tap";
inline constexpr const char* kFail = "Sounds/fail";
inline constexpr const char* kButton = "Sounds/button_click";

inline std::vector<std::uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A save file holding a fresh record with these scores.
inline void writeSave(const std::string& path, int last, int best, int total) {
    GameProgressData d;
    d.scoreLast = last;
    d.scoreBest = best;
    d.scoreTotal = total;
    const std::vector<std::uint8_t> bytes = progress_codec::encode(d);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The window shapes a test of where things stand plays at: a tall phone, a square, a monitor.
struct WindowShape {
    const char* name;
    int width, height;
};
inline constexpr WindowShape kTallSquareWide[] = {{"tall 540x1200", 540, 1200}, {"square 800x800", 800, 800},
                                                  {"wide 1280x720", 1280, 720}};

class ScenarioFixture : public ::testing::Test {
protected:
    simit::test::TempFolder tmp;
    simit::LogCapture log;
    simit::app::Settings settings;
    std::unique_ptr<simit::Engine> engine;
    simit::app::Game game;
    GameController* gc = nullptr;
    MenuController* menu = nullptr;
    simit::HeadlessAudio* audio = nullptr;
    simit::Screen screenAtLaunch{720, 1280, 320};
    simit::app::HeadlessSeams seams;                     // a test may put its own recorders in before launch()
    std::function<void(simit::Engine&)> beforeAssembly;  // as a backend sets up its engine

    void SetUp() override {
        settings.folders = {tmp.path(), tmp.path(), SIMIT_BINARY_DIR "/assets"};
        // Nothing listens on the discard port: the catalogue fails at once and stays away.
        settings.set("catalogue.base_url", "http://127.0.0.1:9");
        // Every ad load fills, quickly: a rewarded video is ready soon after launch.
        settings.set("ads.simulated.force", "fill");
        settings.set("ads.simulated.delay", "0.1");
        // English whatever the machine's locale says; a test that wants Turkish sets it.
        settings.set("language", "en");
    }
    void TearDown() override {
        game = {};
        engine.reset();
    }

    std::string savePath() const { return tmp.file("GameProgress.dat"); }
    void writeSaveFile(int last, int best, int total) const { writeSave(savePath(), last, best, total); }
    progress_codec::Decoded readSave() const { return progress_codec::decode(readBytes(savePath())); }

    // Boots the game as the headless run does and runs its first frame (the cover starts to fade).
    void launch(std::uint64_t seed = 1) {
        simit::app::Options options;
        options.headless = true;
        options.seed = seed;
        simit::app::Launch run = simit::app::makeLaunch(std::move(options), settings);
        run.screen = screenAtLaunch;  // its density and safe area too
        engine = std::make_unique<simit::Engine>(run.seed);
        if (beforeAssembly) beforeAssembly(*engine);
        game = simit::app::bootGame(*engine, run, seams.game());
        gc = game.play.controller.get();
        menu = game.menu.get();
        audio = seams.audio.get();
        ASSERT_NE(gc, nullptr);
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(audio, nullptr);
        frames(1);
    }
    // Launch, then let the launch fade finish.
    void launchToMenu(std::uint64_t seed = 1) {
        launch(seed);
        if (HasFatalFailure()) return;
        seconds(1.2f);
    }

    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) {
            engine->frame(kFrame);
            if (afterFrame) afterFrame();
        }
    }
    std::function<void()> afterFrame;  // a check a test runs after every frame
    void seconds(float s) { frames(static_cast<int>(std::lround(s / kFrame))); }
    // Frames until `done` holds (checked before each frame); false when it never did.
    bool playUntil(const std::function<bool()>& done, int maxFrames = 1200) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }
    // Real transfers take real time: up to 2000 frames with a short real pause between them.
    bool playUntilReal(const std::function<bool()>& done, int pauseMs = 5) {
        for (int i = 0; i < 2000 && !done(); ++i) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        }
        return done();
    }

    int plays(const std::string& clip) const {
        const auto all = audio->playedClips();
        return static_cast<int>(std::count(all.begin(), all.end(), clip));
    }
    // Game time of the first play of `clip` at or after `from`, if any.
    std::optional<double> playedAt(const std::string& clip, double from = 0) const {
        for (const auto& e : audio->events())
            if (e.kind == simit::HeadlessAudio::Kind::Play && e.clip == clip && e.time >= from) return e.time;
        return std::nullopt;
    }
    double now() const { return engine->time().time; }

    std::string text(const simit::Ref<simit::Text>& t) const { return t ? t->text : std::string("<none>"); }

    // Runs `body` on a fresh game folder once at each of the three shapes (launching is the body's).
    void atEachShape(const std::function<void()>& body) {
        bool first = true;
        for (const WindowShape& shape : kTallSquareWide) {
            if (!first) {
                TearDown();
                std::error_code ec;
                for (const auto& entry : std::filesystem::directory_iterator(tmp.path(), ec))
                    std::filesystem::remove_all(entry.path(), ec);
                SetUp();
            }
            first = false;
            SCOPED_TRACE(shape.name);
            screenAtLaunch = {shape.width, shape.height, 320};
            body();
        }
    }

    // A touch that begins now and ends one frame later.
    void tapScreen(simit::Vector2 p) {
        engine->input().press(0, p);
        frames(1);
        engine->input().release(0);
        frames(1);
    }
    void tapUi(const simit::RectTransform& rt) {
        tapScreen(simit::UiSystem::canvasToScreen(rt.rect().center(), engine->screen()));
    }
    simit::Vector2 playButtonPoint() const {
        simit::Camera* cam = gc->cameraMain.get();
        const simit::Vector3 p =
            cam->worldToScreenPoint(menu->playButton->transform().position(), engine->screen().size());
        return {p.x, p.y};
    }
    void tapPlayButton() { tapScreen(playButtonPoint()); }

    const simit::ads::AdCard* card() const {
        const simit::ads::AdCard* c = simit::ads::shownCard(*engine);
        return c && c->shown ? c : nullptr;
    }
    // Waits until the card on screen may be closed (a rewarded video: until its countdown ran out),
    // then taps its close control. False when no card was up or it did not close.
    bool watchAndCloseCard() {
        if (!card()) return false;
        auto* overlay = engine->scene().findComponent<simit::app::AdOverlay>();
        if (!overlay || !overlay->closeButton) return false;
        if (!playUntil([&] {
                return card()->canClose && (!card()->rewarded || card()->remaining_s <= 0) &&
                       overlay->closeButton->activeInHierarchy();
            }))
            return false;
        frames(1);  // the control is laid out where it is drawn before a finger can find it
        tapUi(*overlay->closeButton->getComponent<simit::RectTransform>());
        return card() == nullptr;
    }

    // While the fade cover is shown no control can be touched: wait until it has gone.
    bool coverShown() const { return gc->darkCover && gc->darkCover->gameObject().activeSelf(); }
    bool waitForCover() { return playUntil([&] { return !coverShown(); }, 200); }

    // From the menu: the play button, the fade, the set-up; an interstitial is closed when one shows;
    // returns once the cover has faded from the run.
    bool startRun() {
        waitForCover();
        tapPlayButton();
        if (!playUntil([&] { return gc->gameState == State::Swinging; }, 200)) {
            ADD_FAILURE() << "no run started; menu enabled " << menu->isMenuEnabled() << ", card " << (card() != nullptr);
            return false;
        }
        if (card() && !watchAndCloseCard()) {
            ADD_FAILURE() << "the interstitial did not close";
            return false;
        }
        waitForCover();
        return gc->gameState == State::Swinging;
    }

    // The continue panel's buttons: accept, then reject.
    std::vector<simit::RectTransform*> continueButtons() const {
        std::vector<simit::RectTransform*> out;
        for (simit::Transform* child : gc->panelContinue->transform().children())
            if (child->gameObject().getComponent<simit::Button>())
                if (auto* rt = child->gameObject().getComponent<simit::RectTransform>()) out.push_back(rt);
        return out;
    }
    bool continuePanelShown() const {
        return glm::distance(gc->panelContinue->transform().localPosition(), gc->panelContinuePosition) < 1e-3f;
    }
    bool continuePanelHidden() const {
        return glm::distance(gc->panelContinue->transform().localPosition(), gc->panelContinuePositionHide) < 1e-3f;
    }

    // Keys and pads: one navigation command, then a frame.
    void press(simit::NavCommand c) {
        engine->input().navigate(c);
        frames(1);
    }
    simit::Button* focused() { return engine->uiFocus().focused.get(); }
    static simit::Vector2 centre(const simit::Button& b) {
        return b.gameObject().getComponent<simit::RectTransform>()->rect().center();
    }
    // Walks the focus to `target` with arrow presses only; false when the arrows cannot get there.
    // Where each arrow leads from each control is found by trying it (with every scroll area put
    // back after each try, as moves depend on where a list stands); then the first step of the
    // shortest way is taken, and the way is planned again from there.
    bool walkTo(simit::Button& target) {
        using simit::NavCommand;
        if (!focused()) press(NavCommand::Down);
        for (int step = 0; step < 60; ++step) {
            simit::Button* start = focused();
            if (!start) return false;
            if (start == &target) return true;
            const auto arrow = firstStepTo(*start, target);
            if (!arrow) return false;
            press(*arrow);
        }
        return focused() == &target;
    }
    std::optional<simit::NavCommand> firstStepTo(simit::Button& start, simit::Button& target) {
        using simit::NavCommand;
        std::vector<std::pair<simit::ScrollRect*, float>> scrolls;
        for (simit::ScrollRect* s : engine->scene().ui().scrollRects()) scrolls.emplace_back(s, s->scrollY);
        auto putBack = [&] {
            for (auto& [s, y] : scrolls) s->scrollY = y;
            simit::UiSystem::layout(engine->scene(), engine->screen(), false);
        };
        std::map<simit::Button*, std::pair<simit::Button*, NavCommand>> cameFrom{{&start, {nullptr, NavCommand::Up}}};
        std::deque<simit::Button*> open{&start};
        while (!open.empty() && !cameFrom.count(&target)) {
            simit::Button* at = open.front();
            open.pop_front();
            for (NavCommand arrow : {NavCommand::Up, NavCommand::Down, NavCommand::Left, NavCommand::Right}) {
                engine->uiFocus().focused = at;
                press(arrow);
                simit::Button* to = focused();
                putBack();
                if (to && !cameFrom.count(to)) {
                    cameFrom[to] = {at, arrow};
                    open.push_back(to);
                }
            }
        }
        engine->uiFocus().focused = &start;
        if (!cameFrom.count(&target)) return std::nullopt;
        simit::Button* b = &target;
        while (cameFrom[b].first != &start) b = cameFrom[b].first;
        return cameFrom[b].second;
    }

    // This swing's treat: the newest one (a caught one may still be flying to the badge).
    simit::GameObject* treat() const {
        const auto all = engine->scene().findAllWithTag("Karper");
        return all.empty() ? nullptr : all.back();
    }

    // Taps during the current swing at the frame whose leap passes closest to the treat
    // (win) or farthest from it (miss); returns once the leap has begun (false if it did not).
    // With `byKey` the tap is an Activate (Enter, Space, A) instead of a touch.
    bool tapPlanned(bool win, bool byKey = false) {
        if (!playUntil([&] { return gc->gameState == State::Swinging; }, 300)) return false;
        const GameData& d = gc->gameData;
        // The treat falls for half the swing's rotation; plan from the moment it lies.
        const float landed = GameData::SWING_ROTATION_AMOUNT * 0.5f + kFrame;
        while (d.elapsedTime < landed && gc->gameState == State::Swinging) frames(1);
        simit::GameObject* t = treat();
        if (!t || gc->gameState != State::Swinging) return false;
        simit::Vector3 ground = t->transform().position();
        ground.y = d.posSimitWaiting.y;
        const int horizon = static_cast<int>(8 * d.timeAction / kFrame) + 2;
        int best = -1;
        float bestValue = 0;
        for (int j = 1; j <= horizon; ++j) {
            const float e = d.elapsedTime + static_cast<float>(j) * kFrame;
            const float delta =
                GameData::SWING_ROTATION_AMOUNT * std::sin(e / d.timeAction * 0.5f * 3.1415927f * 0.5f);
            const float dist =
                simit::app::Bot::leapMissDistance(d.CirclePoint(d.directionRadian + delta), d.posSimitWaiting, ground);
            if (best < 0 || (win ? dist < bestValue : dist > bestValue)) {
                best = j;
                bestValue = dist;
            }
        }
        frames(best - 1);
        if (gc->gameState != State::Swinging) return false;
        if (byKey) {
            engine->input().navigate(simit::NavCommand::Activate);
            frames(1);
            return gc->gameState == State::Moving;
        }
        engine->input().press(0, engine->screen().size() * 0.5f);  // anywhere off the banner: a touch is a tap
        frames(1);
        engine->input().release(0);
        return gc->gameState == State::Moving;
    }
    // A planned tap, then play until the leap is over: for a win, the next swing has started and
    // the point is counted; for a miss, "fail" has played. False when that did not happen.
    bool leap(bool win, bool byKey = false) {
        const int failsBefore = plays(kFail);
        if (!playUntil([&] { return gc->gameState == State::Swinging; }, 300)) return false;
        const int scoreBefore = gc->gameData.SCORE;
        if (!tapPlanned(win, byKey)) return false;
        if (win) {
            return playUntil([&] { return gc->gameState == State::Swinging; }, 120) &&
                   playUntil([&] { return gc->gameData.SCORE == scoreBefore + 1; }, 60);
        }
        return playUntil([&] { return plays(kFail) > failsBefore; }, 120) && gc->gameData.SCORE == scoreBefore;
    }
    // Wins `n` leaps in a row.
    bool winLeaps(int n) {
        for (int i = 0; i < n; ++i)
            if (!leap(true)) return false;
        return true;
    }
};

}  // namespace scenario
