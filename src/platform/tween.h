// Tweens: animations of positions, rotations, scales, colours and counters
// over game time, advanced once per frame by the one TweenManager after the
// per-frame hooks. Main thread only.
//
// Every tween has a target (a transform, a component, any Referable) so that
// "kill the tweens of X" is one call; a tween whose target is destroyed dies
// with it, silently. Killing never runs the completion action. Start values
// are taken when a tween starts (after its delay); an endless or repeated
// tween restarts from those values after each pass. A tween of zero duration
// reaches its end value and completes on its first update. The default ease
// is OutQuad.
//
// Factories return a reference for configuring the tween at once (ease,
// delay, loops, actions); do not keep it past the current frame.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ease.h"
#include "platform/math.h"
#include "platform/ref.h"

namespace simit {

class GameObject;
class Transform;
class TweenManager;

// What a tween animates: a transform, or a value owned by a component or an
// object (an image's colour, a counter). It knows the scene object it belongs
// to, so that killing an object's tweens reaches those of its transform and
// components too, and it dies with its owner.
class TweenTarget {
public:
    TweenTarget(Transform& t);  // NOLINT(google-explicit-constructor): a transform is a target
    TweenTarget(Referable& owner);  // NOLINT(google-explicit-constructor): so is any owner
    const void* id() const { return id_; }
    const GameObject* object() const { return object_; }

private:
    friend class Tween;
    const void* id_;
    const GameObject* object_;  // the scene object the target belongs to, if any
    std::weak_ptr<char> token_;
};

class Tween {
public:
    virtual ~Tween() = default;

    Tween& setEase(Ease e) { ease_ = e; return *this; }
    Tween& setDelay(float seconds) { delay_ = seconds; return *this; }
    // Number of passes; -1 repeats without end.
    Tween& setLoops(int loops) { loops_ = loops; return *this; }
    Tween& onStart(std::function<void()> f) { onStart_ = std::move(f); return *this; }
    Tween& onUpdate(std::function<void()> f) { onUpdate_ = std::move(f); return *this; }
    Tween& onComplete(std::function<void()> f) { onComplete_ = std::move(f); return *this; }

    // Stops without completing.
    void kill() { killed_ = true; }
    bool isActive() const { return !killed_ && !completed_; }
    const void* target() const { return target_; }

protected:
    Tween(TweenTarget target, float duration)
        : target_(target.id_), object_(target.object_), token_(std::move(target.token_)), duration_(duration) {}
    // A tween of no target, alive as long as `token`.
    Tween(std::weak_ptr<char> token, float duration)
        : target_(nullptr), object_(nullptr), token_(std::move(token)), duration_(duration) {}
    // Takes the start values (once, when the tween first starts).
    virtual void begin() {}
    // Sets the animated value for eased progress t (0 = start, 1 = end).
    virtual void apply(float t) = 0;
    bool targetAlive() const { return !token_.expired(); }

private:
    friend class TweenManager;
    friend class Sequence;
    // Advances by dt seconds; false once finished (completed, killed or orphaned).
    bool advance(float dt);
    void startIfNeeded();
    void finish();

    const void* target_;
    const GameObject* object_;
    std::weak_ptr<char> token_;
    float duration_;
    float delay_ = 0;
    float elapsed_ = 0;
    int loops_ = 1;
    int passesDone_ = 0;
    Ease ease_ = Ease::OutQuad;
    bool started_ = false;
    bool began_ = false;
    bool killed_ = false;
    bool completed_ = false;
    std::function<void()> onStart_, onUpdate_, onComplete_;
};

// A timeline of tweens: appended ones run one after another, joined ones start
// with the last appended. Its own timeline is linear; its ease applies to the whole.
// The tweens in it keep their own eases and actions (start, update, completion),
// once per pass of the sequence.
class Sequence : public Tween {
public:
    Sequence(TweenTarget target, TweenManager& manager);
    // A sequence of no one in particular: it lives until it ends or is killed.
    explicit Sequence(TweenManager& manager);
    Sequence& append(Tween& t);
    Sequence& join(Tween& t);

protected:
    void apply(float t) override;

private:
    struct Entry {
        std::unique_ptr<Tween> tween;
        float start;
        bool startedThisPass = false;
        bool completedThisPass = false;
    };
    void add(Tween& t, float start);
    void applyAt(float now);
    TweenManager& manager_;
    std::vector<Entry> entries_;
    float lastStart_ = 0;
    float total_ = 0;
    float lastNow_ = 0;
};

class TweenManager {
public:
    TweenManager() { active_.reserve(256); pending_.reserve(64); }

    Tween& move(Transform& t, Vector3 to, float duration);        // world position
    Tween& moveLocal(Transform& t, Vector3 to, float duration);   // local position
    Tween& moveX(Transform& t, float x, float duration);          // world x only
    Tween& moveY(Transform& t, float y, float duration);          // world y only
    Tween& rotate(Transform& t, Quaternion to, float duration);   // world rotation, shortest way
    // Relative rotation by Euler degrees about the object's own axes (a full
    // turn is a full turn, not a no-op).
    Tween& rotateBy(Transform& t, Vector3 eulerDegrees, float duration);
    Tween& scale(Transform& t, Vector3 to, float duration);       // local scale
    // Pushes the scale by `punch` and lets it spring back to where it was.
    Tween& punchScale(Transform& t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
    // Fades the alpha of `color`, which belongs to `owner` (the tween's target).
    Tween& fade(Referable& owner, Color& color, float toAlpha, float duration);
    // Counts `value` (owned by `owner`) to `to`, rounding to whole numbers.
    Tween& count(Referable& owner, int& value, int to, float duration);
    // Any float through a setter, from `from` to `to`.
    Tween& value(Referable& owner, float from, float to, float duration, std::function<void(float)> set);
    Sequence& sequence(Referable* owner = nullptr);

    // Stops every tween whose target is this transform, or this owner, without
    // completing them.
    int kill(const Transform& t);
    int kill(const Referable& owner);
    // Stops every tween of the object: its own, its transform's and its components'.
    int kill(const GameObject& object);
    // Running tweens of exactly this target.
    int countFor(const Transform* t) const;
    int countFor(const Referable* owner) const;
    std::size_t activeCount() const { return active_.size() + pending_.size(); }

    void update(float dt);
    void clear();

private:
    friend class Sequence;
    template <typename T, typename... A>
    T& make(A&&... a);
    std::unique_ptr<Tween> detach(Tween& t);
    template <typename Match>
    int killWhere(Match match);
    int countOf(const void* id) const;

    std::vector<std::unique_ptr<Tween>> active_;
    std::vector<std::unique_ptr<Tween>> pending_;
    bool updating_ = false;
};

}  // namespace simit
