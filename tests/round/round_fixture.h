// A small play scene on a real headless engine for the round's tests: the
// objects the controller's scene fields point at, plain templates for the
// bagels, plates, table, treat and glass (real agents, volumes and tags, no
// meshes), short silent sound clips so the played effects can be read back,
// and the save in a temporary folder. Frames are 1/60 s.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "progress/game_progress.h"
#include "progress/progress_codec.h"
#include "round/agent_fork.h"
#include "round/agent_glass.h"
#include "round/agent_karper.h"
#include "round/agent_simit.h"
#include "round/game_controller.h"
#include "services/audio_controller.h"
#include "services/event_manager.h"
#include "support/temp_folder.h"

// The controller's private steps, for tests that must reach one directly.
class GameControllerTestAccess {
public:
    static void StartSwing(GameController& gc) { gc.StartSwing(); }
    static void ActivateFork(GameController& gc) { gc.ActivateFork(); }
    static void SetFreeRound(GameController& gc, bool on) { gc.isFreeRound = on; }
};

namespace round_test {

inline constexpr float kFrame = 1.0f / 60.0f;

class RoundFixture : public ::testing::Test {
protected:
    simit::test::TempFolder tmp;
    simit::LogCapture log;
    std::unique_ptr<simit::Engine> engine;
    GameController* gc = nullptr;
    simit::GameObject* camera = nullptr;
    simit::GameObject* badge = nullptr;
    AgentFork* fork = nullptr;
    simit::GameObject* containerGame = nullptr;

    void SetUp() override {
        engine = std::make_unique<simit::Engine>(seed());
        simit::paths::set({tmp.path(), tmp.path(), tmp.path()});
        registerTemplates();
        registerAssets();
        engine->assemble([this](simit::Scene& s) { build(s); });
        registerSounds();
    }
    void TearDown() override { engine.reset(); }

    virtual std::uint64_t seed() const { return 7; }

    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine->frame(kFrame);
    }
    // The menu's first frame, then a run started at once.
    void startRun() {
        frames(1);
        gc->StartRunNow();
    }

    // The save file as it stands on disk now, decoded.
    progress_codec::Decoded readSave() const {
        std::ifstream in(tmp.file("GameProgress.dat"), std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        return progress_codec::decode(bytes);
    }

    AgentSimit& active() const { return *gc->simitActive(); }
    AgentSimit& waiting() const { return *gc->simitInactive(); }
    // This swing's treat: the newest (a caught one may still be flying to the badge).
    simit::GameObject* treat() const {
        const auto all = engine->scene().findAllWithTag("Karper");
        return all.empty() ? nullptr : all.back();
    }

    // How many effect sources have been asked to play the sound at that path.
    int plays(const std::string& clipPath) const {
        int n = 0;
        for (const auto& s : AudioController::Instance().audioSources)
            if (s && s->clip && s->clip->name == clipPath && s->playRequested()) ++n;
        return n;
    }

    // Where the active bagel would stand after the next swing step.
    simit::Vector3 nextSwingPoint() const {
        const GameData& d = gc->gameData;
        const float t = d.elapsedTime + kFrame;
        const float delta = GameData::SWING_ROTATION_AMOUNT * std::sin(t / d.timeAction * 0.5f * 3.1415927f * 0.5f);
        return d.CirclePoint(d.directionRadian + delta);
    }
    // Distance from the treat's ground point to the leap a tap in the next frame would start.
    float nextLeapMiss() const {
        const simit::Vector3 from = nextSwingPoint();
        const simit::Vector3 c = gc->gameData.posSimitWaiting;
        const simit::Vector3 to = c + (c - from);
        simit::Vector3 g = treat()->transform().position();
        g.y = c.y;
        const simit::Vector3 seg = to - from;
        const float t = std::clamp(glm::dot(g - from, seg) / glm::dot(seg, seg), 0.0f, 1.0f);
        return glm::distance(from + seg * t, g);
    }
    // Runs frames of the swing until `want(distance)` holds for the next frame, then taps in it
    // (the finger is lifted a frame later). False when no such moment came.
    template <typename Want>
    bool tapWhen(Want want, int maxFrames = 600) {
        frames(30);  // the treat has landed
        for (int i = 0; i < maxFrames; ++i) {
            if (gc->gameState != GameController::GameState::Swinging) return false;
            if (want(nextLeapMiss())) {
                engine->input().press(0, {10, 10});
                frames(1);
                engine->input().release(0);
                return gc->gameState == GameController::GameState::Moving;
            }
            frames(1);
        }
        return false;
    }
    // Frames until the state is `s` (at most `maxFrames`); true when reached.
    bool runUntil(GameController::GameState s, int maxFrames = 600) {
        for (int i = 0; i < maxFrames && gc->gameState != s; ++i) frames(1);
        return gc->gameState == s;
    }

private:
    void registerTemplates() {
        simit::Resources& r = engine->resources();
        for (const char* p : {"Prefabs/simitA", "Prefabs/simitB", "Prefabs/simitC", "Prefabs/simitD"})
            r.registerTemplate(p, [](simit::Scene& s) -> simit::GameObject& {
                simit::GameObject& o = s.createObject("simit");
                o.addComponent<simit::MeshRenderer>();
                return o;
            });
        for (int i = 1; i <= 4; ++i) {
            const std::string name = "tabak" + std::to_string(i);
            r.registerTemplate("Prefabs/" + name, [name](simit::Scene& s) -> simit::GameObject& {
                simit::GameObject& o = s.createObject(name);
                o.addComponent<simit::MeshRenderer>();
                return o;
            });
        }
        r.registerTemplate("Prefabs/table", [](simit::Scene& s) -> simit::GameObject& {
            simit::GameObject& o = s.createObject("table");
            o.addComponent<simit::MeshRenderer>();
            return o;
        });
        r.registerTemplate("Prefabs/karper", [](simit::Scene& s) -> simit::GameObject& {
            simit::GameObject& o = s.createObject("karper");
            o.setTag("Karper");
            auto& v = o.addComponent<simit::SphereCollider>();
            v.radius = 0.6f;
            v.isTrigger = true;
            simit::GameObject& spin = s.createObject("spin", &o.transform());
            o.addComponent<AgentKarper>().container = &spin;
            return o;
        });
        r.registerTemplate("Prefabs/glass", [](simit::Scene& s) -> simit::GameObject& {
            simit::GameObject& o = s.createObject("glass");
            o.setTag("Plate");
            auto& v = o.addComponent<simit::SphereCollider>();
            v.radius = 1.6f;
            v.isTrigger = true;
            simit::GameObject& plate = s.createObject("plate", &o.transform());
            o.addComponent<AgentGlass>().plate = &plate;
            return o;
        });
    }
    void registerAssets() {
        simit::Resources& r = engine->resources();
        for (const char* p : {"Textures/TableA", "Textures/TableB", "Textures/TableC", "Textures/TableD",
                              "Textures/TableE", "Sprites/shadow", "Sprites/susam", "Sprites/tutorial1",
                              "Sprites/tutorial2"}) {
            auto t = std::make_shared<simit::Texture>();
            t->name = p;
            t->width = t->height = 1;
            t->rgba = {255, 255, 255, 255};
            r.addTexture(p, t);
        }
        r.setLoader<simit::AudioClip>([](const std::string& path) {
            auto c = std::make_shared<simit::AudioClip>();
            c->name = path;
            c->samples.assign(2205, 0);  // 0.1 s
            return c;
        });
    }
    void registerSounds() {
        AudioController& a = AudioController::Instance();
        for (const char* n : {"tap", "collect", "fail"}) a.RegisterSoundEffect(n, std::string("Sounds/") + n);
        a.RegisterSoundAmbient("ambient", "Sounds/ambient");
    }
    void build(simit::Scene& s) {
        s.createObject("EventManager").addComponent<EventManager>();
        s.createObject("GameProgress").addComponent<GameProgress>(tmp.path());
        camera = &s.createObject("camera");
        camera->addComponent<simit::Camera>();
        badge = &s.createObject("badge", &camera->transform());
        badge->transform().setLocalPosition({0, 2, 5});
        containerGame = &s.createObject("containerGAME");
        simit::GameObject& containerMenu = s.createObject("containerMENU");
        simit::GameObject& forkObject = s.createObject("fork");
        simit::GameObject& forkShadow = s.createObject("fork_shadow");
        fork = &forkObject.addComponent<AgentFork>();
        fork->shadow = &forkShadow;
        simit::GameObject& canvas = s.createObject("canvas");
        canvas.addComponent<simit::Canvas>();
        simit::GameObject& panelGame = s.createObject("panelGAME", &canvas.transform());
        simit::GameObject& panelMenu = s.createObject("panelMENU", &canvas.transform());
        simit::GameObject& score = s.createObject("score", &panelGame.transform());
        auto& label = score.addComponent<simit::Text>();
        simit::GameObject& cont = s.createObject("continue", &panelGame.transform());
        auto& contRect = cont.addComponent<simit::RectTransform>();
        cont.transform().setLocalPosition({5, 0, 0});
        simit::GameObject& cover = s.createObject("cover", &canvas.transform());
        auto& coverImage = cover.addComponent<simit::Image>();
        simit::GameObject& tut = s.createObject("tutorial", &containerGame->transform());
        auto& tutRenderer = tut.addComponent<simit::SpriteRenderer>();

        gc = &s.createObject("GameController").addComponent<GameController>();
        gc->cameraMain = camera->getComponent<simit::Camera>();
        gc->templateTable = simit::resources().loadTemplate("Prefabs/table");
        gc->templateKarper = simit::resources().loadTemplate("Prefabs/karper");
        gc->templateGlass = simit::resources().loadTemplate("Prefabs/glass");
        gc->fork = fork;
        gc->canvasKarper = badge;
        gc->textScore = &label;
        gc->tutorialSpriteRenderer = &tutRenderer;
        gc->darkCover = &coverImage;
        gc->containerGAME = containerGame;
        gc->containerMENU = &containerMenu;
        gc->panelGAME = &panelGame;
        gc->panelMENU = &panelMenu;
        gc->panelContinue = &contRect;
    }
};

inline bool near(const simit::Vector3& a, const simit::Vector3& b, float eps = 1e-3f) {
    return glm::distance(a, b) <= eps;
}

}  // namespace round_test
