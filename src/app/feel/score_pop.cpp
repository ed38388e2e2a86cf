#include "app/feel/score_pop.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/transform.h"

namespace simit::app {

namespace {
constexpr float kRise = 46;  // canvas units over its life
const Color kGold = Color::rgb8(236, 96, 28);  // reads on the pale cloth and on dark wood alike
}  // namespace

void ScorePop::build(Scene& scene, Transform& panel, Ref<Text> score) {
    score_ = score;
    for (Label& l : labels_) {
        GameObject& o = scene.createObject("scorePlusOne", &panel);
        RectTransform& r = o.addComponent<RectTransform>();
        r.anchorMin = r.anchorMax = {0, 0};
        Text& t = o.addComponent<Text>();
        t.text = "+1";
        t.fontSize = 38;
        t.bold = true;
        t.color = kGold;
        t.enabled = false;
        l.rect = &r;
        l.text = &t;
    }
}

void ScorePop::pop() {
    Label& l = labels_[static_cast<std::size_t>(next_)];
    next_ = (next_ + 1) % kLabels;
    l.age_s = 0;
    if (Text* t = l.text.get()) t->enabled = true;
    step(0);
}

void ScorePop::step(float dt) {
    const Text* score = score_.get();
    const RectTransform* scoreRect = score ? score->gameObject().getComponent<RectTransform>() : nullptr;
    for (Label& l : labels_) {
        Text* t = l.text.get();
        RectTransform* r = l.rect.get();
        if (!t || !r || !t->enabled) continue;
        l.age_s += dt;
        if (l.age_s >= kLife_s || !scoreRect) {
            t->enabled = false;
            continue;
        }
        const float k = l.age_s / kLife_s;
        // Just right of the number, rising from its baseline; the parent panel's origin is its corner.
        const Rect& s = scoreRect->rect();
        const Transform* parent = r->transform().parent();
        const RectTransform* pr = parent ? parent->gameObject().getComponent<RectTransform>() : nullptr;
        const Vector2 origin = pr ? Vector2{pr->rect().x, pr->rect().y} : Vector2{0, 0};
        const float digits = static_cast<float>(std::max<std::size_t>(score->text.size(), 1));
        const float x = s.center().x + digits * score->fontSize * 0.3f + 34 - origin.x;
        const float y = s.y + s.height * 0.3f + kRise * (1 - (1 - k) * (1 - k)) - origin.y;
        r->offsetMin = {x - 30, y - 22};
        r->offsetMax = {x + 30, y + 22};
        t->color.a = k < 0.5f ? 1.0f : 1 - (k - 0.5f) / 0.5f;
    }
}

const Text* ScorePop::shown() const {
    for (const Label& l : labels_)
        if (const Text* t = l.text.get(); t && t->enabled) return t;
    return nullptr;
}

}  // namespace simit::app
