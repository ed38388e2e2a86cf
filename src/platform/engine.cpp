#include "platform/engine.h"

#include <algorithm>
#include <cassert>
#include <vector>

#include "platform/render.h"
#include "platform/ui.h"

namespace simit {

namespace {
Engine* g_current = nullptr;
// Every engine alive, in the order they were made: when the current one goes,
// the last made of those left becomes current (never one already destroyed).
std::vector<Engine*> g_alive;

// While an engine runs a frame or builds its scene it is the current one, even
// when another was made after it: its game reads its own state.
class CurrentWhile {
public:
    explicit CurrentWhile(Engine* e) : before_(g_current) { g_current = e; }
    ~CurrentWhile() { g_current = before_; }
    CurrentWhile(const CurrentWhile&) = delete;
    CurrentWhile& operator=(const CurrentWhile&) = delete;

private:
    Engine* before_;
};
}  // namespace

Engine::Engine(std::uint64_t seed) : scene_(std::make_unique<Scene>()), random_(seed) {
    g_alive.push_back(this);
    g_current = this;
}

Engine::~Engine() {
    Engine* const wasCurrent = g_current;
    g_current = this;  // the objects' last hooks see their own engine
    // Objects go first, while the subsystems their hooks may use still exist.
    routines_.clear();
    tweens_.clear();
    scene_.reset();
    g_alive.erase(std::remove(g_alive.begin(), g_alive.end(), this), g_alive.end());
    if (wasCurrent != this) g_current = wasCurrent;
    else g_current = g_alive.empty() ? nullptr : g_alive.back();
}

Engine* Engine::current() { return g_current; }

Engine& engine() {
    assert(g_current && "no engine has been made");
    return *g_current;
}

Camera* Engine::mainCamera() {
    if (Camera* c = mainCamera_.get(); c && c->gameObject().activeInHierarchy()) return c;
    mainCamera_ = scene_->findComponent<Camera>();
    return mainCamera_.get();
}

void Engine::assemble(const std::function<void(Scene&)>& build) {
    const CurrentWhile current(this);
    scene_->beginAssembly();
    build(*scene_);
    scene_->endAssembly();
}

void Engine::frame(float dt) {
    const CurrentWhile current(this);
    if (dt < 0 || timeHeld_) dt = 0;
    time_.deltaTime = dt;
    time_.time += dt;
    ++time_.frameCount;
    routines_.setNow(time_.time);

    input_.gather();
    // A touch hits what the player saw: the layout of the last frame drawn.
    if (!laidOut_) UiSystem::layout(*scene_, screen_, false);
    UiSystem::handleInput(*scene_, input_, screen_);
    UiSystem::handleNavigation(*scene_, input_, screen_, focus_);
    input_.hideClaimed();
    if (inputGate_ && inputGate_()) input_.clearFrame();

    physicsAccumulator_ += dt;
    int steps = 0;
    const double step = time_.fixedDeltaTime;
    while (physicsAccumulator_ + 1e-9 >= step && steps < maxPhysicsStepsPerFrame) {
        physicsAccumulator_ -= step;
        ++steps;
        scene_->runPhysicsStepHooks();
        physics_.step(*scene_);
    }
    if (steps == maxPhysicsStepsPerFrame && physicsAccumulator_ > step) physicsAccumulator_ = 0;  // no spiral

    scene_->runFirstFrameHooks();
    scene_->runFrameHooks();
    tweens_.update(dt);
    for (auto& pump : pumps_) pump();
    routines_.resumeDue();
    scene_->flushDestroys();
    UiSystem::layout(*scene_, screen_, false);
    UiSystem::placeFocusRing(focus_);
    laidOut_ = true;
    if (renderer_) renderer_->render(*this);
    routines_.resumeEndOfFrame();
}

}  // namespace simit
