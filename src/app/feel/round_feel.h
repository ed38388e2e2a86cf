// The layer of feel over the play: the crumb burst and the "+1" at a catch,
// the number and badge as one group, the shake and dimming at a miss, the
// fork's warning, the guide line and tutorial hand of a player's first runs,
// and a pulse of vibration at a catch and a loss where the device has one. One component owns the effects and one
// routine drives them: each frame after the play has run (so they see this frame's positions) and again once the frame
// is drawn. The effects only show; they change nothing the rules read, draw nothing from the shared generator, and make
// no objects after set-up. Main thread.
#pragma once

#include "app/feel/crumb_burst.h"
#include "app/feel/fork_warning.h"
#include "app/feel/guide_line.h"
#include "app/feel/miss_jolt.h"
#include "app/feel/score_badge.h"
#include "app/feel/score_pop.h"
#include "app/feel/tutorial_hand.h"
#include "platform/component.h"
#include "platform/routine.h"

class GameController;

namespace simit::app {

class RoundFeel : public Component {
public:
    CrumbBurst burst;
    ScorePop plusOne;
    ScoreBadge badge;
    MissJolt jolt;
    ForkWarning forkWarning;
    GuideLine guide;
    TutorialHand hand;
    // feel.vibration: a catch pulses briefly, a loss longer (never while the sound is off, nor in a replay).
    bool vibration = true;
    static constexpr int kCatchPulse_ms = 35;
    static constexpr int kLossPulse_ms = 260;
    void pulse(int duration_ms, float strength) const;

protected:
    void onFirstFrame() override;

private:
    Routine drive();
    void afterPlay(GameController& gc);
};

struct RoundFeelParts {
    GameController& controller;
    Camera& camera;
    GameObject& playRoot;   // containerGAME
    GameObject& badge;      // canvasKarper
    Text& score;
    GameObject& fork;
    GameObject* forkShadow;
    SpriteRenderer* tutorialFrames;
    // From the play screen's table.
    std::array<Text*, ScorePop::kLabels> plusOnes;
    Image& tutorialHand;
    Image& forkMark;
};

// Builds the effects and sets the controller's moment listeners.
RoundFeel& addRoundFeel(Scene& scene, const RoundFeelParts& parts);

}  // namespace simit::app
