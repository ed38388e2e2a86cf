/*
 * pop takes the pool's labels in turn and step moves and fades those in use. A label's enabled
 * flag marks it as in use: pop sets it, and step clears it when the life ends or the score label
 * is gone.
 */
#include "app/feel/score_pop.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/transform.h"

namespace simit::app {

namespace {
constexpr float kRise = 46;  // canvas units over its life
}  // namespace

void ScorePop::attach(const std::array<Text*, kLabels>& labels, Ref<Text> score) {
    score_ = score;
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        labels_[i].text = labels[i];
        if (labels[i]) labels[i]->enabled = false;
    }
}

void ScorePop::pop() {
    Label& l = labels_[static_cast<std::size_t>(next_)];
    // Three catches use labels 0, 1 and 2; a fourth restarts label 0, even if it is still showing.
    next_ = (next_ + 1) % kLabels;
    l.life.start();
    if (Text* t = l.text.get()) t->enabled = true;
    // Puts the label in place at once, so it isn't drawn where its last life ended; zero time
    // leaves the others' lives unchanged.
    step(0);
}

void ScorePop::step(float dt) {
    const Text* score = score_.get();
    for (Label& l : labels_) {
        Text* t = l.text.get();
        if (!t || !t->enabled) continue;
        l.life.step(dt);
        if (l.life.done() || !score) {
            t->enabled = false;
            continue;
        }
        const float k = l.life.progress();
        // Just right of the number, rising from its lower half.
        const float digits = static_cast<float>(std::max<std::size_t>(score->text.size(), 1));
        // Beside "12" at size 50, a label of size 30 sits 30 + 8 + 18 = 56 units right of the
        // centre.
        const float x = digits * score->fontSize * 0.3f + 8 + t->fontSize * 0.6f;
        const float y = -score->fontSize * 0.25f + kRise * l.life.rising(Ease::OutQuad);
        t->transform().setLocalPosition({x, y, 0});
        // Opaque for the first half of its life, then a straight fade: 0.5 at k = 0.75.
        t->color.a = k < 0.5f ? 1.0f : 1 - (k - 0.5f) / 0.5f;
    }
}

const Text* ScorePop::shown() const {
    for (const Label& l : labels_)
        if (const Text* t = l.text.get(); t && t->enabled) return t;
    return nullptr;
}

}  // namespace simit::app
