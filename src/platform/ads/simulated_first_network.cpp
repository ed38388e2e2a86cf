/*
 * Ads made here reach the network through a weak pointer: loadAd() hands scheduleLoad() a
 * callback, and update() runs it once it is due, which sets the ad's loaded flag at once and
 * leaves any event to the queue. Interstitials and rewarded ads compete for one card slot, which
 * showCard() fills, update() counts down and pressClose() empties. The network owns the ad on that
 * card, but holds banners and pending loads weakly, so a caller must keep its ad alive until the
 * load completes.
 */
#include "platform/ads/simulated_first_network.h"

#include <algorithm>

#include "platform/engine.h"

namespace simit::ads {

namespace {
// Keeps the latest records only.
template <typename T>
void remember(std::vector<T>& records, T record) {
    // Dropping the oldest first keeps the size at the limit: with 64 records held, one goes and
    // the new one makes 64 again.
    if (records.size() >= SimulatedFirstNetwork::kRecordLimit) records.erase(records.begin());
    records.push_back(std::move(record));
}
}  // namespace


namespace {

using Net = SimulatedFirstNetwork;

class SimBanner : public BannerView, public std::enable_shared_from_this<SimBanner> {
public:
    explicit SimBanner(std::weak_ptr<Net> n) : net_(std::move(n)) {}
    void loadAd(const AdRequest& request) override {
        auto n = net_.lock();
        if (!n) return;
        // Weak captures let a banner dropped before its load is due simply miss the result; the
        // posted event captures a strong pointer, so the banner lives until its handlers have run.
        n->scheduleLoad("banner", request, [w = weak_from_this(), net = net_](bool filled) {
            auto self = w.lock();
            auto network = net.lock();
            if (!self || !network) return;
            // A reload that fails also clears the flag, so a banner that was visible disappears.
            self->loaded_ = filled;
            if (!filled)
                network->post([self] { self->onAdFailedToLoad.raise(self.get(), AdErrorArgs{"No fill"}); });
        });
    }
    void show() override { shown_ = true; }
    void hide() override { shown_ = false; }
    // show() may come before the load completes; the banner then appears as soon as the load
    // fills.
    bool visible() const { return shown_ && loaded_; }

private:
    std::weak_ptr<Net> net_;
    bool loaded_ = false;
    bool shown_ = false;
};

class SimInterstitial : public InterstitialAd, public std::enable_shared_from_this<SimInterstitial> {
public:
    explicit SimInterstitial(std::weak_ptr<Net> n) : net_(std::move(n)) {}
    void loadAd(const AdRequest& request) override {
        auto n = net_.lock();
        if (!n) return;
        n->scheduleLoad("interstitial", request, [w = weak_from_this()](bool filled) {
            // An interstitial has no events, so a failed load shows only in isLoaded() staying or
            // turning false.
            if (auto self = w.lock()) self->loaded_ = filled;
        });
    }
    bool isLoaded() const override { return loaded_; }
    void show() override {
        auto n = net_.lock();
        if (!n || !loaded_) return;
        // The load is spent only if the card went up; when another card is on screen the ad stays
        // loaded and show() can be tried again.
        if (n->showCard(false, shared_from_this(), {}, {})) loaded_ = false;
    }

private:
    std::weak_ptr<Net> net_;
    bool loaded_ = false;
};

class SimRewarded : public RewardedAd, public std::enable_shared_from_this<SimRewarded> {
public:
    explicit SimRewarded(std::weak_ptr<Net> n) : net_(std::move(n)) {}
    void loadAd(const AdRequest& request) override {
        auto n = net_.lock();
        if (!n) return;
        n->scheduleLoad("rewarded", request, [w = weak_from_this(), net = net_](bool filled) {
            auto self = w.lock();
            auto network = net.lock();
            if (!self || !network) return;
            self->loaded_ = filled;
            if (filled) network->post([self] { self->onAdLoaded.raise(self.get(), AdArgs{}); });
            else network->post([self] { self->onAdFailedToLoad.raise(self.get(), AdErrorArgs{"No fill"}); });
        });
    }
    bool isLoaded() const override { return loaded_; }
    void show() override {
        auto n = net_.lock();
        if (!n) return;
        auto self = shared_from_this();
        if (!loaded_) {
            n->post([self] { self->onAdFailedToShow.raise(self.get(), AdErrorArgs{"The ad has not loaded"}); });
            return;
        }
        // The two callbacks own the ad but hold the network weakly, since the network stores them
        // and a strong pointer would form a cycle.
        const bool up = n->showCard(
            true, self,
            [self, net = net_] {
                // Runs when the countdown ends, not at the close, so the reward is posted before
                // the closed event.
                if (auto network = net.lock())
                    network->post([self] { self->onUserEarnedReward.raise(self.get(), RewardArgs{"coins", 1}); });
            },
            [self, net = net_](bool) {
                if (auto network = net.lock()) network->post([self] { self->onAdClosed.raise(self.get(), AdArgs{}); });
            });
        if (!up) {
            n->post([self] { self->onAdFailedToShow.raise(self.get(), AdErrorArgs{"Another ad is on screen"}); });
            return;
        }
        // One load pays for one showing; the next show() needs a new loadAd().
        loaded_ = false;
        n->post([self] { self->onAdOpening.raise(self.get(), AdArgs{}); });
    }

private:
    std::weak_ptr<Net> net_;
    bool loaded_ = false;
};

}  // namespace

SimulatedFirstNetwork::SimulatedFirstNetwork(SimulatedAdsConfig config, std::shared_ptr<MainThreadQueue> queue)
    : config_(config), queue_(std::move(queue)), rng_(config.seed) {}

void SimulatedFirstNetwork::initialize(std::function<void()> onComplete) {
    // Set at once, while the caller's completion callback waits for the queue to drain.
    initialized_ = true;
    if (onComplete) post(std::move(onComplete));
}

std::shared_ptr<BannerView> SimulatedFirstNetwork::createBanner(const std::string& adUnitId, BannerSize,
                                                                BannerPosition) {
    remember(made_, {"banner", adUnitId});
    auto b = std::make_shared<SimBanner>(weak_from_this());
    // The predicate captures the banner weakly too, as a strong pointer stored in the network
    // would keep the banner alive for good.
    addBanner(b, [w = std::weak_ptr<SimBanner>(b)] {
        auto s = w.lock();
        return s && s->visible();
    });
    return b;
}

std::shared_ptr<InterstitialAd> SimulatedFirstNetwork::createInterstitial(const std::string& adUnitId) {
    remember(made_, {"interstitial", adUnitId});
    return std::make_shared<SimInterstitial>(weak_from_this());
}

std::shared_ptr<RewardedAd> SimulatedFirstNetwork::createRewardedAd(const std::string& adUnitId) {
    remember(made_, {"rewarded", adUnitId});
    return std::make_shared<SimRewarded>(weak_from_this());
}

void SimulatedFirstNetwork::scheduleLoad(const std::string&, const AdRequest& request, LoadDone done) {
    remember(requests_, request);
    // The clock otherwise moves only in update(), so it is brought up to the engine's time first:
    // a load asked for at 10.0 s with a 2 s delay is due at 12.0 s. Without a current engine the
    // last known time serves.
    if (Engine* e = Engine::current()) now_s_ = std::max(now_s_, e->time().time);
    loads_.push_back({std::move(done), now_s_ + config_.delay_s});
}

void SimulatedFirstNetwork::addBanner(std::weak_ptr<const BannerView> banner, std::function<bool()> visible) {
    banners_.push_back({std::move(banner), std::move(visible)});
}

// Decides one load's fill. It is called at completion, so forceFill() also affects loads already
// pending; a forced result uses up no random number.
bool SimulatedFirstNetwork::draw() {
    switch (config_.force) {
        case Fill::Always: return true;
        case Fill::Never: return false;
        case Fill::Random: break;
    }
    return rng_.value() < config_.fill;
}

bool SimulatedFirstNetwork::showCard(bool rewarded, std::shared_ptr<void> ad, std::function<void()> onCountdownEnd,
                                     std::function<void(bool)> onClose) {
    // Refusing before anything is stored leaves the ad on screen with its own callbacks.
    if (card_.card().shown) return false;
    card_.show(rewarded, rewarded ? config_.rewardedLength_s : config_.interstitialLength_s,
               rewarded ? config_.rewardedCloseAfter_s : config_.interstitialCloseAfter_s);
    onScreen_ = std::move(ad);
    onCountdownEnd_ = std::move(onCountdownEnd);
    onClose_ = std::move(onClose);
    return true;
}

bool SimulatedFirstNetwork::pressClose() {
    if (!card_.close()) return false;
    auto onClose = std::move(onClose_);
    onClose_ = {};
    // Dropping the countdown callback means an early close earns nothing: a 10 s rewarded ad
    // closed at 3 s raises only its closed event.
    onCountdownEnd_ = {};
    if (onClose) onClose(card_.finished());
    // Released last, so the ad outlives its own close callback.
    onScreen_.reset();
    return true;
}

bool SimulatedFirstNetwork::bannerVisible() const {
    // A banner that has died reports false through its predicate, so entries not yet pruned do no
    // harm.
    return std::any_of(banners_.begin(), banners_.end(), [](const Banner& b) { return b.visible(); });
}

void SimulatedFirstNetwork::update(double now_s) {
    // A clock that steps back adds no card time: from 10 s to 8 s gives 0, and a following 9 s
    // gives 1. The load clock stays at 10 s meanwhile.
    const float dt = static_cast<float>(std::max(0.0, now_s - lastUpdate_s_));
    lastUpdate_s_ = now_s;
    now_s_ = std::max(now_s_, now_s);
    // Loads asked for during a completion wait for the next update.
    std::vector<PendingLoad> due;
    for (auto it = loads_.begin(); it != loads_.end();) {
        if (it->due_s <= now_s_) {
            due.push_back(std::move(*it));
            it = loads_.erase(it);
        } else {
            ++it;
        }
    }
    // Callbacks run only after the due loads have left the list, since one that schedules a load
    // would otherwise change the list during the loop.
    for (auto& l : due) l.done(draw());
    std::erase_if(banners_, [](const Banner& b) { return b.view.expired(); });
    // advance() reports the end once per showing, so a reward cannot be posted twice;
    // interstitials leave the callback empty.
    if (card_.advance(dt) && onCountdownEnd_) onCountdownEnd_();
}

std::shared_ptr<SimulatedFirstNetwork> SimulatedFirstNetwork::install(Engine& engine,
                                                                      const SimulatedAdsConfig& config) {
    // Shared ownership is required: the create methods pass weak_from_this() to the ads, which do
    // nothing when that pointer is empty.
    auto net = std::make_shared<SimulatedFirstNetwork>(config, MainThreadQueue::of(engine));
    engine.provide<FirstNetwork>(net);
    engine.provide<SimulatedFirstNetwork>(net);
    Engine* e = &engine;
    // The pump does not keep the network alive and does nothing once it is gone.
    engine.addPump([w = std::weak_ptr<SimulatedFirstNetwork>(net), e] {
        if (auto n = w.lock()) n->update(e->time().time);
    });
    return net;
}

}  // namespace simit::ads
