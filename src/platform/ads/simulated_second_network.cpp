/*
 * Runs a video ad service as a state machine driven by game time: nothing becomes ready unless
 * update() is called. After initialize(), update() starts the loads, and each placement goes from
 * Loading to Ready once its due time has passed and draw() grants a fill. show() uses up that fill
 * and leaves the placement Idle until pressClose() loads it again. Events for the listeners go
 * through deliver(), which posts them to the queue.
 */
#include "platform/ads/simulated_second_network.h"

#include <algorithm>

#include "platform/engine.h"

namespace simit::ads {

namespace {
const char* const kPlacements[] = {SimulatedSecondNetwork::kDefaultPlacement, "rewardedVideo", "banner"};
constexpr double kRetryFactor = 5;  // a placement without fill tries again after five delays
}  // namespace

SimulatedSecondNetwork::SimulatedSecondNetwork(SimulatedAdsConfig config, std::shared_ptr<MainThreadQueue> queue)
    : config_(config), queue_(std::move(queue)), rng_(config.seed ^ 0x5eed) {}

// Takes the later of the last update and the engine's clock, so a delay begun between two updates
// counts from the current time. With no engine, the last update's time serves.
double SimulatedSecondNetwork::now() const {
    Engine* e = Engine::current();
    return std::max(now_s_, e ? e->time().time : 0.0);
}

void SimulatedSecondNetwork::addListener(SecondNetworkListener* listener) {
    if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void SimulatedSecondNetwork::removeListener(SecondNetworkListener* listener) { std::erase(listeners_, listener); }

// The object must be owned by a shared_ptr, as install() arranges: otherwise weak_from_this() is
// empty and the posted call does nothing.
void SimulatedSecondNetwork::deliver(std::function<void(SecondNetworkListener&)> call) {
    // Looked up at delivery: a listener removed meanwhile (destroyed) is not called.
    queue_->post([w = weak_from_this(), call = std::move(call)] {
        auto self = w.lock();
        if (!self) return;
        // A listener may add or remove listeners during its call, which would invalidate iteration
        // over the live list. One added then misses this event.
        const auto snapshot = self->listeners_;
        for (SecondNetworkListener* l : snapshot)
            if (std::find(self->listeners_.begin(), self->listeners_.end(), l) != self->listeners_.end()) call(*l);
    });
}

void SimulatedSecondNetwork::initialize(const std::string& gameId, bool testMode) {
    // A repeated call changes nothing, so the first game id and test mode stay.
    if (initializing_ || initialized_) return;
    gameId_ = gameId;
    testMode_ = testMode;
    initializing_ = true;
    initDue_s_ = now() + config_.delay_s;
}

bool SimulatedSecondNetwork::isReady(const std::string& placementId) const {
    auto it = placements_.find(placementId);
    return initialized_ && it != placements_.end() && it->second.state == State::Ready;
}

void SimulatedSecondNetwork::load(const std::string& placementId, double delay_s) {
    placements_[placementId] = Placement{State::Loading, now() + delay_s};
}

bool SimulatedSecondNetwork::draw() {
    // A forced result returns before rng_ is used, so it does not advance the seeded sequence.
    switch (config_.force) {
        case Fill::Always: return true;
        case Fill::Never: return false;
        case Fill::Random: break;
    }
    return rng_.value() < config_.fill;
}

void SimulatedSecondNetwork::show(const std::string& placementId) {
    if (!isReady(placementId) || card_.card().shown) {
        deliver([placementId](SecondNetworkListener& l) { l.OnVunoAdsDidFinish(placementId, ShowResult::Failed); });
        return;
    }
    // Every placement but the default one gets the rewarded timings.
    const bool rewarded = placementId != kDefaultPlacement;
    card_.show(rewarded, rewarded ? config_.rewardedLength_s : config_.interstitialLength_s,
               rewarded ? config_.rewardedCloseAfter_s : config_.interstitialCloseAfter_s);
    cardPlacement_ = placementId;
    placements_[placementId].state = State::Idle;
    deliver([placementId](SecondNetworkListener& l) { l.OnVunoAdsDidStart(placementId); });
}

bool SimulatedSecondNetwork::pressClose() {
    if (!card_.close()) return false;
    const ShowResult result = card_.finished() ? ShowResult::Finished : ShowResult::Skipped;
    const std::string placementId = cardPlacement_;
    deliver([placementId, result](SecondNetworkListener& l) { l.OnVunoAdsDidFinish(placementId, result); });
    load(placementId, config_.delay_s);  // the next video of that placement
    return true;
}

// Fill is not checked here. A banner asked for before initialisation ends becomes visible when it
// does.
void SimulatedSecondNetwork::showBanner(const std::string& placementId) {
    bannerPlacement_ = placementId;
    bannerShown_ = true;
}

void SimulatedSecondNetwork::update(double now_s) {
    const float dt = static_cast<float>(std::max(0.0, now_s - lastUpdate_s_));
    lastUpdate_s_ = now_s;
    now_s_ = std::max(now_s_, now_s);
    if (initializing_ && initDue_s_ <= now_s_) {
        initializing_ = false;
        initialized_ = true;
        // Loads count from this update: with a delay of 2 s, an initialisation due at 12 but seen
        // at 12.5 makes them due at 14.5.
        for (const char* p : kPlacements) load(p, config_.delay_s);
    }
    for (auto& [id, p] : placements_) {
        if (p.state != State::Loading || p.due_s > now_s_) continue;
        if (draw()) {
            p.state = State::Ready;
            // A filled banner is not announced, though its failures are.
            if (id != "banner")
                deliver([id = id](SecondNetworkListener& l) { l.OnVunoAdsReady(id); });
        } else {
            // The state stays Loading, so a later update draws again: with a delay of 2 s, 10 s
            // from now.
            p.due_s = now_s_ + kRetryFactor * config_.delay_s;
            deliver([id = id](SecondNetworkListener& l) { l.OnVunoAdsDidError("No fill for placement " + id); });
        }
    }
    card_.advance(dt);
}

std::shared_ptr<SimulatedSecondNetwork> SimulatedSecondNetwork::install(Engine& engine,
                                                                        const SimulatedAdsConfig& config) {
    auto net = std::make_shared<SimulatedSecondNetwork>(config, MainThreadQueue::of(engine));
    engine.provide<SecondNetwork>(net);
    engine.provide<SimulatedSecondNetwork>(net);
    Engine* e = &engine;
    // The weak pointer keeps the pump from extending the network's life.
    engine.addPump([w = std::weak_ptr<SimulatedSecondNetwork>(net), e] {
        if (auto n = w.lock()) n->update(e->time().time);
    });
    return net;
}

}  // namespace simit::ads
