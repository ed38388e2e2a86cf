// The full-screen card a simulated ad puts over the game: "Advertisement", a
// countdown, and a close control that works once allowed. The simulated
// networks own one each and advance it with game time; the desktop renderer
// draws card() and input presses the close control (pressClose). A card
// closed before its countdown reached zero was skipped. Main thread only.
#pragma once

#include <algorithm>

namespace simit::ads {

struct AdCard {
    static constexpr const char* kTitle = "Advertisement";
    bool shown = false;
    bool rewarded = false;    // a rewarded video (else an interstitial)
    float remaining_s = 0;    // the countdown shown on the card
    bool canClose = false;    // the close control is shown and works
};

class SimulatedCard {
public:
    void show(bool rewarded, float length_s, float closeAfter_s) {
        card_ = AdCard{true, rewarded, length_s, closeAfter_s <= 0};
        length_s_ = length_s;
        closeAfter_s_ = closeAfter_s;
        elapsed_s_ = 0;
    }
    // Advances the countdown; true once, in the call where it reaches zero.
    bool advance(float dt_s) {
        if (!card_.shown) return false;
        const bool wasRunning = elapsed_s_ < length_s_;
        elapsed_s_ += std::max(0.0f, dt_s);
        card_.remaining_s = std::max(0.0f, length_s_ - elapsed_s_);
        card_.canClose = elapsed_s_ >= closeAfter_s_ || card_.remaining_s <= 0;
        return wasRunning && card_.remaining_s <= 0;
    }
    // Closes the card when the close control is allowed; false otherwise.
    bool close() {
        if (!card_.shown || !card_.canClose) return false;
        card_.shown = false;
        return true;
    }
    bool finished() const { return elapsed_s_ >= length_s_; }
    const AdCard& card() const { return card_; }

private:
    AdCard card_;
    float length_s_ = 0;
    float closeAfter_s_ = 0;
    float elapsed_s_ = 0;
};

}  // namespace simit::ads
