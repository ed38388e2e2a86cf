// The guide of a player's first runs: a faint stripe on the table from the
// swinging bagel through the waiting one to the point the leap would land
// on, bright when a tap now would carry the bagel through the treat. It is
// retired for good once a run reaches kRetireScore points, remembered in the
// preferences ("guideLineRetired" = 1), and fades out at that point. Main thread.
#pragma once

#include "platform/engine.h"
#include "platform/ref.h"
#include "platform/render.h"

class GameController;

namespace simit::app {

class GuideLine {
public:
    static constexpr int kRetireScore = 5;
    static constexpr const char* kPrefKey = "guideLineRetired";
    // A leap passing closer than this to the treat's centre catches it (the bagel's sphere
    // and the treat's, a little inside so that "bright" is never a false promise).
    static constexpr float kCatchReach = 1.7f;

    void build(Scene& scene, Transform& playRoot);
    void runStarted();
    void pointLanded(int score);
    void step(float dt, const GameController& gc);
    // Retired by an earlier run (the preferences say so).
    static bool retired();
    bool shown() const;
    bool bright() const { return bright_; }
    // Whether a leap from `from` over `centre` passes through a treat at `treat`.
    static bool leapCatches(Vector3 from, Vector3 centre, Vector3 treat);

private:
    Ref<MeshRenderer> stripe_;
    bool activeThisRun_ = false;
    bool bright_ = false;
    float fade_ = 0;     // 0 hidden .. 1 shown
    float glow_ = 0;     // 0 faint .. 1 bright
};

}  // namespace simit::app
