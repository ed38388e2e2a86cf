// The engine: owns the scene and every engine subsystem, and runs one frame
// at a time in the house order:
//   input gathered -> button clicks and the focus's commands (on the layout last
//   drawn; touches the UI took are hidden from the game) -> physics steps of 0.02 s
//   as the elapsed time asks (per-step hooks, then trigger detection) ->
//   first-frame hooks of new components -> per-frame hooks -> tweens advance
//   (completion actions run here) -> pumps (transfers) and routines resume ->
//   destroys -> UI layout -> render -> end-of-frame routines.
// Backends are attached by whoever assembles the program (desktop or
// headless): a renderer, and any seam by type (audio, share sheet, ...).
// One engine is current at a time: the last one made, and an engine while it
// runs a frame, builds its scene or is destroyed; game code reaches it through
// simit::engine(), and the game's state held on it (platform/per_engine.h)
// through that. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/input.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace simit {

class Camera;

// Draws a frame; the desktop's OpenGL renderer implements it, headless runs have none.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void render(class Engine& engine) = 0;
};

class Engine {
public:
    explicit Engine(std::uint64_t seed = 1);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* current();

    Scene& scene() { return *scene_; }
    Time& time() { return time_; }
    Random& random() { return random_; }
    Input& input() { return input_; }
    TweenManager& tweens() { return tweens_; }
    RoutineScheduler& routines() { return routines_; }
    Physics& physics() { return physics_; }
    Resources& resources() { return resources_; }
    Screen& screen() { return screen_; }
    UiFocus& uiFocus() { return focus_; }

    // The main camera: the first active camera in the scene (cached until destroyed).
    Camera* mainCamera();

    void setRenderer(Renderer* r) { renderer_ = r; }
    Renderer* renderer() const { return renderer_; }

    // Seams by type: provide once at assembly, get anywhere (nullptr when absent).
    template <typename T>
    void provide(std::shared_ptr<T> seam) { seams_[std::type_index(typeid(T))] = std::move(seam); }
    template <typename T>
    T* get() const {
        auto it = seams_.find(std::type_index(typeid(T)));
        return it == seams_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // While `held()` answers true, something above the game (an ad's full-screen
    // card) holds the input: after the UI has seen this frame's touches, the
    // game sees none.
    void setInputGate(std::function<bool()> held) { inputGate_ = std::move(held); }

    // Work run at the routine step of every frame (a transfer client's pump).
    void addPump(std::function<void()> pump) { pumps_.push_back(std::move(pump)); }

    // The player has left the game (the window lost its focus or was minimised, the page
    // was hidden) and, later, is back: the backend says so. Its frames carry no time meanwhile.
    void setAway(bool away) { away_ = away; }
    bool away() const { return away_; }
    // While held, every frame carries no time whatever the backend passes: the game stands
    // still (under the pause shown on a player's return) and still answers touches and keys.
    void holdTime(bool held) { timeHeld_ = held; }
    bool timeHeld() const { return timeHeld_; }

    // Runs one whole frame of `dt` seconds. dt 0 renders without moving time.
    void frame(float dt);
    // Builds the start scene: creation hooks wait for the whole scene, then run in order.
    void assemble(const std::function<void(Scene&)>& build);

    int maxPhysicsStepsPerFrame = 8;

private:
    std::unique_ptr<Scene> scene_;
    Time time_;
    Random random_;
    Input input_;
    TweenManager tweens_;
    RoutineScheduler routines_;
    Physics physics_;
    Resources resources_;
    Screen screen_;
    UiFocus focus_;
    Renderer* renderer_ = nullptr;
    Ref<Camera> mainCamera_;
    double physicsAccumulator_ = 0;
    bool laidOut_ = false;
    bool away_ = false;
    bool timeHeld_ = false;
    std::unordered_map<std::type_index, std::shared_ptr<void>> seams_;
    std::vector<std::function<void()>> pumps_;
    std::function<bool()> inputGate_;
};

// The current engine (the one the program or the test made).
Engine& engine();

// Short forms used all over the game code.
inline Scene& scene() { return engine().scene(); }
inline TweenManager& tweens() { return engine().tweens(); }
inline Random& random() { return engine().random(); }
inline const Time& time() { return engine().time(); }
inline Resources& resources() { return engine().resources(); }
inline Input& input() { return engine().input(); }
// Starts a routine owned by `owner`.
inline void startRoutine(Referable& owner, Routine r) { engine().routines().start(owner, std::move(r)); }

}  // namespace simit
