// The "+1" that rises and fades beside the score when the bagel meets the
// treat, from a small pool of labels on the play panel (a quick second catch
// takes the next one). The labels follow wherever the score label is laid
// out. Nothing is made after set-up. Main thread.
#pragma once

#include <array>

#include "platform/ref.h"
#include "platform/envelope.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace simit::app {

class ScorePop {
public:
    static constexpr int kLabels = 3;
    static constexpr float kLife_s = 0.8f;

    // The labels lie on the score label (children filling it), hidden until a catch.
    void attach(const std::array<Text*, kLabels>& labels, Ref<Text> score);
    void pop();
    void step(float dt);
    // The label shown now, or none (tests).
    const Text* shown() const;

private:
    struct Label {
        Ref<Text> text;
        Envelope life{kLife_s};
    };
    std::array<Label, kLabels> labels_{};
    Ref<Text> score_;
    int next_ = 0;
};

}  // namespace simit::app
