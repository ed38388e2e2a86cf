/*
 * Animates values over time by feeding each tween an eased progress from its start values to its
 * end values. Factories queue new tweens in a pending list; update() moves them to the active
 * list, advances each by the frame's time and then sweeps out the finished ones. A sequence takes
 * its tweens out of those lists, owns them and drives them from its own progress instead of
 * through advance(). Each tween watches a weak token of its owner and checks it before touching
 * the animated value.
 */
#include "platform/tween.h"

#include <algorithm>
#include <cmath>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/portable_math.h"
#include "platform/transform.h"

namespace simit {

// --- TweenTarget ---------------------------------------------------------

namespace {
// Gives null for an owner that is neither an object nor a component attached to one; kill(const
// GameObject&) then cannot match its tweens.
const GameObject* objectOf(const Referable& owner) {
    if (const auto* o = dynamic_cast<const GameObject*>(&owner)) return o;
    if (const auto* c = dynamic_cast<const Component*>(&owner)) return c->hasGameObject() ? &c->gameObject() : nullptr;
    return nullptr;
}
}  // namespace

// The id is the transform's own address, while the lifetime is that of its game object, whose
// token is watched.
TweenTarget::TweenTarget(Transform& t) : id_(&t), object_(&t.gameObject()), token_(t.gameObject().token()) {}
TweenTarget::TweenTarget(Referable& owner) : id_(&owner), object_(objectOf(owner)), token_(owner.token()) {}

// --- Tween ---------------------------------------------------------------

void Tween::startIfNeeded() {
    if (started_) return;
    // Set before any action runs, so this body runs once. began_ is a separate flag because a
    // sequence calls begin() on its tweens itself and leaves started_ alone.
    started_ = true;
    if (!began_) {
        began_ = true;
        begin();
    }
    if (onStart_) onStart_();
}

void Tween::finish() {
    // Marked before the action, so the tween already counts as inactive while onComplete_ runs.
    completed_ = true;
    if (onComplete_) onComplete_();
}

bool Tween::advance(float dt) {
    if (killed_ || completed_) return false;
    if (!targetAlive()) {
        killed_ = true;
        return false;
    }
    if (!started_) {
        delay_ -= dt;
        if (delay_ > 0) return true;
        // With 0.1 s of delay left and a 0.25 s frame, delay_ becomes -0.15 and the tween starts
        // with 0.15 s already to run.
        dt = -delay_;  // the part of this frame after the delay
        delay_ = 0;
        startIfNeeded();
        // The start action may have killed the tween; the value must then stay untouched.
        if (killed_) return false;
    }
    // Any negative count means endless, and 0 is treated as one pass.
    const int passes = loops_ < 0 ? -1 : std::max(loops_, 1);
    // Keeps the divisions below away from zero. Such a tween does one pass per update, so three
    // loops take three updates.
    if (duration_ <= 0) {
        apply(1.0f);
        if (onUpdate_) onUpdate_();
        ++passesDone_;
        if (passes >= 0 && passesDone_ >= passes && !killed_) finish();
        return isActive();
    }
    elapsed_ += dt;
    if (elapsed_ < duration_) {
        apply(ease(ease_, elapsed_ / duration_));
        if (onUpdate_) onUpdate_();
        return isActive();
    }
    // A long frame can cover several passes. With a duration of 0.5 and 1.2 s elapsed, two passes
    // are counted and 0.2 s is carried on, which is progress 0.4 of the third.
    const int whole = static_cast<int>(elapsed_ / duration_);
    passesDone_ += whole;
    if (passes >= 0 && passesDone_ >= passes) {
        apply(1.0f);
        if (onUpdate_) onUpdate_();
        // The update action may kill the tween on its last step, and a killed tween must not run
        // its completion action.
        if (!killed_) finish();
        return false;
    }
    elapsed_ = std::fmod(elapsed_, duration_);
    apply(ease(ease_, elapsed_ / duration_));  // restart from the start values
    if (onUpdate_) onUpdate_();
    return isActive();
}

// --- Concrete tweens -------------------------------------------------------

namespace {

// Moves in world or local space, on all axes or on one. The current position is read again on
// every step, so a single-axis move leaves the other two components as it finds them, and moveX
// and moveY can run together on one transform.
class MoveTween : public Tween {
public:
    MoveTween(Transform& t, Vector3 to, float d, bool local, int axis)
        : Tween(t, d), t_(t), to_(to), local_(local), axis_(axis) {}
    void begin() override { from_ = local_ ? t_.localPosition() : t_.position(); }
    void apply(float k) override {
        Vector3 p = local_ ? t_.localPosition() : t_.position();
        const Vector3 v = from_ + (to_ - from_) * k;
        if (axis_ < 0) p = v;
        else p[axis_] = v[axis_];
        if (local_) t_.setLocalPosition(p);
        else t_.setPosition(p);
    }

private:
    Transform& t_;
    Vector3 to_, from_{0};
    bool local_;
    int axis_;  // -1 all, else only that axis
};

class RotateTween : public Tween {
public:
    RotateTween(Transform& t, Quaternion to, float d) : Tween(t, d), t_(t), to_(to) {}
    void begin() override { from_ = t_.rotation(); }
    void apply(float k) override { t_.setRotation(slerp(from_, to_, k)); }

private:
    Transform& t_;
    Quaternion to_, from_{1, 0, 0, 0};
};

// Scales the angles by the progress instead of blending between two rotations. A turn of 360
// degrees stands at 180 for progress 0.5, where a blend would see equal ends and not move.
// Multiplying on the right turns about the object's own axes.
class RotateByTween : public Tween {
public:
    RotateByTween(Transform& t, Vector3 by, float d) : Tween(t, d), t_(t), by_(by) {}
    void begin() override { from_ = t_.localRotation(); }
    void apply(float k) override { t_.setLocalRotation(from_ * eulerDegrees(by_ * k)); }

private:
    Transform& t_;
    Vector3 by_;
    Quaternion from_{1, 0, 0, 0};
};

class ScaleTween : public Tween {
public:
    ScaleTween(Transform& t, Vector3 to, float d) : Tween(t, d), t_(t), to_(to) {}
    void begin() override { from_ = t_.localScale(); }
    void apply(float k) override { t_.setLocalScale(from_ + (to_ - from_) * k); }

private:
    Transform& t_;
    Vector3 to_, from_{1};
};

class PunchScaleTween : public Tween {
public:
    // At least one half-wave is kept, and an elasticity of 0 removes the back-swings altogether.
    PunchScaleTween(Transform& t, Vector3 punch, float d, int vibrato, float elasticity)
        : Tween(t, d), t_(t), punch_(punch), vibrato_(std::max(vibrato, 1)),
          elasticity_(std::clamp(elasticity, 0.0f, 1.0f)) {}
    void begin() override { from_ = t_.localScale(); }
    void apply(float k) override {
        // A decaying oscillation of `vibrato` half-waves: out first, back-swings shrunk by elasticity.
        const float wave = portable::sin(k * static_cast<float>(vibrato_) * kPi);
        const float swing = wave >= 0 ? wave : wave * elasticity_;
        const float decay = 1 - k;
        // From progress 1 on, the start scale is set exactly, and the decay never turns negative.
        t_.setLocalScale(k >= 1 ? from_ : from_ + punch_ * swing * decay);
    }

private:
    Transform& t_;
    Vector3 punch_, from_{1};
    int vibrato_;
    float elasticity_;
};

// Keeps a reference to the colour, so the colour must live as long as the owner, whose token is
// the one thing checked before each step.
class FadeTween : public Tween {
public:
    FadeTween(Referable& owner, Color& c, float to, float d) : Tween(owner, d), c_(c), to_(to) {}
    void begin() override { from_ = c_.a; }
    void apply(float k) override { c_.a = from_ + (to_ - from_) * k; }

private:
    Color& c_;
    float to_, from_ = 0;
};

class CountTween : public Tween {
public:
    CountTween(Referable& owner, int& v, int to, float d) : Tween(owner, d), v_(v), to_(to) {}
    void begin() override { from_ = v_; }
    void apply(float k) override {
        // Computed in double because a float cannot hold every large int; at progress 1 the result
        // is exactly to_. Halves round away from zero: from 0 to 5 at 0.5 shows 3.
        v_ = static_cast<int>(std::lround(static_cast<double>(from_) + (static_cast<double>(to_) - from_) * k));
    }

private:
    int& v_;
    int to_, from_ = 0;
};

// Has no begin(), since the caller gives the start value. The setter must hold a callable, because
// calling an empty std::function throws.
class ValueTween : public Tween {
public:
    ValueTween(Referable& owner, float from, float to, float d, std::function<void(float)> set)
        : Tween(owner, d), from_(from), to_(to), set_(std::move(set)) {}
    void apply(float k) override { set_(from_ + (to_ - from_) * k); }

private:
    float from_, to_;
    std::function<void(float)> set_;
};

// A target that never dies, for sequences that belong to nobody.
std::shared_ptr<char>& immortalToken() {
    // The static pointer holds the token until the program exits, so weak references to it do not
    // expire before then.
    static std::shared_ptr<char> token = std::make_shared<char>(0);
    return token;
}

}  // namespace

// --- Sequence ----------------------------------------------------------------

Sequence::Sequence(TweenTarget target, TweenManager& manager) : Tween(std::move(target), 0), manager_(manager) {
    // The default ease would bend the time of the whole timeline, on top of the ease of each tween
    // in it.
    setEase(Ease::Linear);
}

Sequence::Sequence(TweenManager& manager) : Tween(std::weak_ptr<char>(immortalToken()), 0), manager_(manager) {
    setEase(Ease::Linear);
}

void Sequence::add(Tween& t, float start) {
    // Null when the tween is in neither of the manager's lists, for instance because a sequence
    // already owns it; nothing is added then.
    auto owned = manager_.detach(t);
    if (!owned) return;
    // The delay is read here to size the timeline, so set it before adding the tween. A tween
    // starting at 0 with delay 0.5 and duration 1 ends at 1.5.
    const float end = start + owned->delay_ + std::max(owned->duration_, 0.0f);
    total_ = std::max(total_, end);
    // The base class turns elapsed time into progress with duration_, so it has to grow with the
    // timeline.
    static_cast<Tween&>(*this).duration_ = total_;
    entries_.push_back({std::move(owned), start});
}

Sequence& Sequence::append(Tween& t) {
    // Taken before add() extends the total. After tweens of 1 s and 2 s joined at 0, the next
    // appended one starts at 2.
    lastStart_ = total_;
    add(t, lastStart_);
    return *this;
}

Sequence& Sequence::join(Tween& t) {
    add(t, lastStart_);
    return *this;
}

void Sequence::apply(float k) {
    const float now = k * total_;
    if (now < lastNow_) {
        // A new pass of a repeating sequence: the last pass first runs to its end, so that
        // every tween in it reaches its end value and completes once per pass.
        applyAt(total_);
        // began_ is not reset, so each pass replays from the start values taken in the first one.
        for (Entry& e : entries_) e.startedThisPass = e.completedThisPass = false;
    }
    lastNow_ = now;
    applyAt(now);
}

// Each tween in the timeline gets its own start, update and completion actions,
// as if it ran alone.
void Sequence::applyAt(float now) {
    for (Entry& e : entries_) {
        Tween& t = *e.tween;
        if (!t.targetAlive() || e.completedThisPass) continue;
        // Time since this tween's own start. With start 1, delay 0.5 and now 1.75 it is 0.25, half
        // of a 0.5 s duration.
        const float local = now - e.start - t.delay_;
        if (local < 0) continue;
        // Start values are taken when the tween's turn comes, so they include what earlier tweens
        // in the sequence left behind.
        if (!t.began_) {
            t.began_ = true;
            t.begin();
        }
        if (!e.startedThisPass) {
            e.startedThisPass = true;
            if (t.onStart_) t.onStart_();
        }
        const float p = t.duration_ <= 0 ? 1.0f : std::min(local / t.duration_, 1.0f);
        t.apply(ease(t.ease_, p));
        if (t.onUpdate_) t.onUpdate_();
        if (p >= 1.0f) {
            // From here the tween is skipped for the rest of the pass, so it does not overwrite a
            // later tween of the same value.
            e.completedThisPass = true;
            if (t.onComplete_) t.onComplete_();
        }
    }
}

// --- TweenManager ------------------------------------------------------------

template <typename T, typename... A>
T& TweenManager::make(A&&... a) {
    auto t = std::make_unique<T>(std::forward<A>(a)...);
    T& ref = *t;
    // Queued, not made active, so an action that creates a tween cannot grow active_ while
    // update() walks it. The reference stays valid when the pointer changes lists, because the
    // tween itself does not move.
    pending_.push_back(std::move(t));
    return ref;
}

Tween& TweenManager::move(Transform& t, Vector3 to, float d) { return make<MoveTween>(t, to, d, false, -1); }
Tween& TweenManager::moveLocal(Transform& t, Vector3 to, float d) { return make<MoveTween>(t, to, d, true, -1); }
// Only x is used here; axis 0 makes the tween ignore the two zeros.
Tween& TweenManager::moveX(Transform& t, float x, float d) { return make<MoveTween>(t, Vector3(x, 0, 0), d, false, 0); }
Tween& TweenManager::moveY(Transform& t, float y, float d) { return make<MoveTween>(t, Vector3(0, y, 0), d, false, 1); }
Tween& TweenManager::rotate(Transform& t, Quaternion to, float d) { return make<RotateTween>(t, to, d); }
Tween& TweenManager::rotateBy(Transform& t, Vector3 by, float d) { return make<RotateByTween>(t, by, d); }
Tween& TweenManager::scale(Transform& t, Vector3 to, float d) { return make<ScaleTween>(t, to, d); }
Tween& TweenManager::punchScale(Transform& t, Vector3 punch, float d, int vibrato, float elasticity) {
    return make<PunchScaleTween>(t, punch, d, vibrato, elasticity);
}
Tween& TweenManager::fade(Referable& owner, Color& c, float to, float d) { return make<FadeTween>(owner, c, to, d); }
Tween& TweenManager::count(Referable& owner, int& v, int to, float d) { return make<CountTween>(owner, v, to, d); }
Tween& TweenManager::value(Referable& owner, float from, float to, float d, std::function<void(float)> set) {
    return make<ValueTween>(owner, from, to, d, std::move(set));
}
Sequence& TweenManager::sequence(Referable* owner) {
    if (owner) return make<Sequence>(TweenTarget(*owner), *this);
    return make<Sequence>(*this);
}

std::unique_ptr<Tween> TweenManager::detach(Tween& t) {
    for (auto* list : {&pending_, &active_}) {
        for (auto& p : *list) {
            if (p.get() == &t) {
                // Leaves an empty slot instead of erasing, so the indices of a running update()
                // hold. Code that walks the lists must therefore check for null.
                auto owned = std::move(p);
                return owned;  // the empty slot is swept at the next update
            }
        }
    }
    return nullptr;
}

template <typename Match>
int TweenManager::killWhere(Match match) {
    int n = 0;
    for (auto* list : {&active_, &pending_})
        for (auto& p : *list)
            if (p && p->isActive() && match(*p)) {
                // Only sets a flag, and the next sweep in update() frees the tween; an action may
                // thus kill tweens during an update.
                p->kill();
                ++n;
            }
    return n;
}

int TweenManager::kill(const Transform& t) {
    return killWhere([id = static_cast<const void*>(&t)](const Tween& w) { return w.target_ == id; });
}
int TweenManager::kill(const Referable& owner) {
    return killWhere([id = static_cast<const void*>(&owner)](const Tween& w) { return w.target_ == id; });
}
int TweenManager::kill(const GameObject& object) {
    // Compares the scene object, which matches tweens made on the object, its transform or its
    // components alike.
    return killWhere([&object](const Tween& w) { return w.object_ == &object; });
}

int TweenManager::countOf(const void* id) const {
    int n = 0;
    for (const auto* list : {&active_, &pending_})
        for (const auto& p : *list) n += p && p->target_ == id && p->isActive();
    return n;
}
int TweenManager::countFor(const Transform* t) const { return countOf(t); }
int TweenManager::countFor(const Referable* owner) const { return countOf(owner); }

void TweenManager::update(float dt) {
    // Done once before the loop, so tweens created by actions during this update first advance in
    // the next one.
    if (!pending_.empty()) {
        for (auto& p : pending_)
            if (p) active_.push_back(std::move(p));
        pending_.clear();
    }
    updating_ = true;
    for (std::size_t i = 0; i < active_.size(); ++i) {
        Tween* t = active_[i].get();
        // Makes sure that a tween which stopped without completing counts as killed, so the sweep
        // below drops it.
        if (t && !t->advance(dt)) t->killed_ = t->killed_ || !t->completed_;
    }
    updating_ = false;
    // Runs after the loop, so no tween is freed here while another is advancing. The rest keep
    // their order, and for a shared value the later tween has the last word.
    active_.erase(std::remove_if(active_.begin(), active_.end(),
                                 [](const std::unique_ptr<Tween>& p) { return !p || !p->isActive(); }),
                  active_.end());
}

void TweenManager::clear() {
    // Frees the tweens at once without running their completion actions; a sequence takes the
    // tweens it owns with it.
    active_.clear();
    pending_.clear();
}

}  // namespace simit
