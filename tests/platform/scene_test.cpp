// The systems' lists as the scene changes: objects made and destroyed, also in
// the middle of a frame, single components removed, objects hidden and shown
// again, clones, another scene loaded over survivors. After every sequence the
// render list, physics' colliders and the UI system's records hold exactly the
// live components of their kinds (checked without touching what they point to),
// and what is drawn, what a trigger meets and what the UI lays out and draws is
// what the sequence leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui.h"

using namespace simit;

namespace {

using Names = std::vector<std::string>;

// Tells the names of what its object's trigger meets.
class Meets : public Component {
public:
    // Keeps a reference to the caller's set, which must still be there whenever a trigger fires.
    explicit Meets(std::set<std::string>& out) : out_(out) {}

protected:
    // A set keeps each name once and in alphabetical order, whatever order the colliders are met
    // in.
    void onTriggerEnter(Collider& other) override { out_.insert(other.gameObject().name()); }

private:
    std::set<std::string>& out_;
};

// Runs a step in the middle of the frame (from its onFrame hook), once.
class MidFrame : public Component {
public:
    explicit MidFrame(std::function<void()> step) : step_(std::move(step)) {}

protected:
    void onFrame() override {
        // The step is moved into a local before it is called, so it does not run out of a member
        // of a component that the step itself may destroy. A moved-from std::function has no
        // defined content, hence the explicit nullptr afterwards, which makes later frames do
        // nothing.
        if (auto s = std::move(step_)) s();
        step_ = nullptr;
    }

private:
    std::function<void()> step_;
};

// The stage each sequence plays on: a canvas that labels hang from and a probe that meets the
// colliders. Neither turns up in the expected names, since the canvas has no image and the probe
// no renderer. Both survive a scene load, so the canvas pointer stays good while a new scene is
// being built.
struct World {
    Scene scene;
    // Filled by the probe's Meets component and emptied by collided() before each step.
    std::set<std::string> met;
    GameObject* canvas = nullptr;

    World() {
        canvas = &scene.createObject("canvas");
        canvas->addComponent<Canvas>();
        canvas->addComponent<RectTransform>();
        canvas->markSurviveSceneLoad();
        GameObject& probe = scene.createObject("probe");
        // Things are made without a position of their own, so a sphere this large reaches all of
        // them, and a collider missing from the result was hidden, removed or not listed.
        probe.addComponent<SphereCollider>().radius = 1000;
        probe.getComponent<SphereCollider>()->isTrigger = true;
        probe.addComponent<Meets>(met);
        probe.markSurviveSceneLoad();
    }

    // Takes the first object of that name and passes over those already marked for destruction.
    // With no match it throws, which fails the test instead of handing out a null reference.
    GameObject& named(const std::string& name) {
        for (const auto& o : scene.objects())
            if (o->name() == name && !o->isPendingDestroy()) return *o;
        throw std::runtime_error("no object " + name);
    }
    // A thing on the table: a mesh (or a sprite) and a collider.
    GameObject& thing(const std::string& name, bool sprite = false) {
        GameObject& o = scene.createObject(name);
        if (sprite) o.addComponent<SpriteRenderer>();
        else o.addComponent<MeshRenderer>();
        o.addComponent<SphereCollider>();
        return o;
    }
    // A label on the canvas (a rectangle and an image), inside `parent` when given.
    GameObject& label(const std::string& name, GameObject* parent = nullptr) {
        // Without a parent the label goes under the canvas, so it is part of what gets laid out.
        GameObject& o = scene.createObject(name, &(parent ? *parent : *canvas).transform());
        o.addComponent<RectTransform>().stretch(10, 10, 10, 10);
        o.addComponent<Image>();
        return o;
    }
    // A scroll area holding `content`'s children.
    GameObject& area(const std::string& name) {
        GameObject& o = label(name);
        // The content is a label too, with an image of its own, so an area adds two names to what
        // is drawn: "list" and "list.content". The second name is also how a sequence finds the
        // content again through named().
        GameObject& content = label(name + ".content", &o);
        o.addComponent<ScrollRect>().content = content.getComponent<RectTransform>();
        return o;
    }
    // Destroys are flushed last, so what a hook destroys stays in the scene until all hooks of the
    // frame have run.
    void frame() {
        scene.runFirstFrameHooks();
        scene.runFrameHooks();
        scene.flushDestroys();
    }
};

// The live components of type T, active or not, in the order of the scene.
template <typename T>
std::set<const void*> scanned(const Scene& scene) {
    // Stores the address of the Component base, while the systems' lists are compared by their
    // typed pointers. The two agree as long as Component sits at the start of the object, which a
    // component kind with several bases could break.
    std::set<const void*> out;
    for (const auto& o : scene.objects())
        for (const auto& c : o->components())
            if (dynamic_cast<const T*>(c.get()) && !c->isDestroyed()) out.insert(c.get());
    return out;
}

// Counts objects, not components: a label with a rectangle and an image adds 1, because the UI
// system keeps one record for both.
std::size_t objectsWithUi(const Scene& scene) {
    std::size_t n = 0;
    for (const auto& o : scene.objects())
        n += std::any_of(o->components().begin(), o->components().end(), [](const auto& c) {
            return !c->isDestroyed() && isUiKind(c->kind());
        });
    return n;
}

// The lists hold what the scene holds, neither more nor less; compared by address
// first, so a list that kept a destroyed component fails here rather than reading it.
void expectListsMatchScene(const Scene& scene) {
    // An entry points to either a mesh or a sprite renderer; the one that is set stands for it.
    std::set<const void*> renderers;
    for (const RenderList::Entry& e : scene.renderList().entries())
        renderers.insert(e.mesh ? static_cast<const void*>(e.mesh) : static_cast<const void*>(e.sprite));
    std::set<const void*> expected = scanned<MeshRenderer>(scene);
    expected.merge(scanned<SpriteRenderer>(scene));
    ASSERT_EQ(renderers, expected) << "render list";
    // The set above swallows duplicates, so an entry listed twice shows only in the length.
    ASSERT_EQ(renderers.size(), scene.renderList().entries().size()) << "render list holds a renderer twice";
    ASSERT_EQ(std::set<const void*>(scene.colliders().begin(), scene.colliders().end()), scanned<Collider>(scene))
        << "colliders";
    ASSERT_EQ(std::set<const void*>(scene.ui().canvases().begin(), scene.ui().canvases().end()),
              scanned<Canvas>(scene))
        << "canvases";
    ASSERT_EQ(std::set<const void*>(scene.ui().scrollRects().begin(), scene.ui().scrollRects().end()),
              scanned<ScrollRect>(scene))
        << "scroll areas";
    ASSERT_EQ(scene.ui().size(), objectsWithUi(scene)) << "UI records";
    for (const auto& o : scene.objects()) {
        // An object without UI components may have no record; it then counts as holding three null
        // pointers, which must match what getComponent gives.
        const UiNode* n = scene.ui().find(*o);
        EXPECT_EQ(n ? n->rect : nullptr, o->getComponent<RectTransform>()) << o->name();
        EXPECT_EQ(n ? n->image : nullptr, o->getComponent<Image>()) << o->name();
        EXPECT_EQ(n ? n->scroll : nullptr, o->getComponent<ScrollRect>()) << o->name();
    }
}

// What the renderer draws from the list: renderers on active objects, in drawing order.
Names drawn(const Scene& scene) {
    // The list also holds hidden renderers, so the filter is applied here. Asking for activity in
    // the hierarchy drops a child whose parent is hidden, even if the child itself was never
    // switched off.
    Names out;
    for (const RenderList::Entry& e : scene.renderList().entries())
        if (e.object->activeInHierarchy() && !e.object->isPendingDestroy())
            out.push_back(e.object->name() + (e.sprite ? "(sprite)" : ""));
    return out;
}

// What a trigger over the whole table meets, in a fresh step.
Names collided(World& w) {
    // A new Physics remembers no contacts from an earlier step, so every overlap counts as an
    // entry. The names come out of a set and are therefore sorted, unlike those of drawn().
    w.met.clear();
    Physics physics;
    physics.step(w.scene);
    return Names(w.met.begin(), w.met.end());
}

// What the UI lays out and hands the renderer, in drawing order.
Names laidOut(Scene& scene) {
    // Layout has to come before the draw list, since the check below needs the rectangles it
    // computes.
    UiSystem::layout(scene, Screen{}, false);
    std::vector<UiDrawItem> items;
    UiSystem::drawList(scene, items);
    Names out;
    for (const UiDrawItem& i : items) {
        EXPECT_GT(i.rect->rect().width, 0) << i.rect->gameObject().name() << " was not laid out";
        out.push_back(i.rect->gameObject().name());
    }
    return out;
}

// One row of the table: the steps, then the names expected from drawn(), collided() and laidOut(),
// in that order. The second list must be written alphabetically, the other two in drawing order.
struct Sequence {
    const char* name;
    std::function<void(World&)> run;
    Names drawn, collided, laidOut;
};

const Sequence kSequences[] = {
    {"made in order",
     [](World& w) {
         // The sprite is marked only in the drawn names, so b is "b(sprite)" there and plain "b"
         // among the colliders.
         w.thing("a");
         w.thing("b", true);
         w.thing("c");
         w.label("x");
         w.label("y");
     },
     {"a", "b(sprite)", "c"}, {"a", "b", "c"}, {"x", "y"}},
    {"destroyed objects leave every list",
     [](World& w) {
         w.thing("a");
         w.thing("b");
         w.label("x");
         w.label("y");
         w.scene.destroy(w.named("a"));
         w.scene.destroy(w.named("y"));
         w.scene.flushDestroys();
     },
     {"b"}, {"b"}, {"x"}},
    {"a destroyed parent takes its children",
     [](World& w) {
         GameObject& p = w.thing("p");
         // The child has no collider and is never destroyed by name; it must leave the render list
         // because its parent goes.
         w.scene.createObject("child", &p.transform()).addComponent<MeshRenderer>();
         GameObject& panel = w.label("panel");
         w.label("inner", &panel);
         w.label("z");
         w.scene.destroy(p);
         w.scene.destroy(panel);
         w.scene.flushDestroys();
     },
     {}, {}, {"z"}},
    {"made and destroyed in the middle of a frame",
     [](World& w) {
         w.thing("a");
         w.label("x");
         // All of this happens while the scene is running its frame hooks, so the lists change
         // under a running loop. The object called brief is made and destroyed within the same
         // hook and must leave no trace.
         w.scene.createObject("script").addComponent<MidFrame>([&w] {
             w.thing("spawned", true);
             w.label("pop");
             w.scene.destroy(w.named("a"));
             w.scene.destroy(w.named("x"));
             GameObject& brief = w.thing("brief");
             w.scene.destroy(brief);
         });
         w.frame();
     },
     {"spawned(sprite)"}, {"spawned"}, {"pop"}},
    {"components removed, their objects stay",
     [](World& w) {
         GameObject& a = w.thing("a");
         w.thing("b");
         GameObject& x = w.label("x");
         w.label("y");
         // Each object loses one component and keeps the other: a is still met but not drawn, b is
         // drawn but not met, and x keeps its rectangle, and so its UI record, without being
         // drawn.
         w.scene.destroy(*a.getComponent<MeshRenderer>());
         w.scene.destroy(*w.named("b").getComponent<SphereCollider>());
         w.scene.destroy(*x.getComponent<Image>());
         w.scene.flushDestroys();
     },
     {"b"}, {"a"}, {"y"}},
    {"a removed image is not drawn before the frame ends",
     [](World& w) {
         GameObject& x = w.label("x");
         w.label("y");
         // There is no flush after this, so the checks run while the removal is still pending.
         w.scene.destroy(*x.getComponent<Image>());
     },
     {}, {}, {"y"}},
    {"a renderer added again draws in its object's place",
     [](World& w) {
         GameObject& a = w.thing("a");
         w.thing("b");
         w.scene.destroy(*a.getComponent<MeshRenderer>());
         w.scene.flushDestroys();
         // The new renderer is added after b's, yet a is expected first: drawing order follows the
         // objects, not the moment a component was added.
         a.addComponent<SpriteRenderer>();
         GameObject& x = w.label("x");
         w.label("y");
         w.scene.destroy(*x.getComponent<Image>());
         // Added before any flush, so the old image is still waiting to go while the record must
         // already point to the new one.
         x.addComponent<Image>();
     },
     {"a(sprite)", "b"}, {"a", "b"}, {"x", "y"}},
    {"hidden objects stay listed and come back",
     [](World& w) {
         GameObject& a = w.thing("a");
         GameObject& b = w.thing("b");
         GameObject& x = w.label("x");
         GameObject& y = w.label("y");
         a.setActive(false);
         b.setActive(false);
         x.setActive(false);
         y.setActive(false);
         // b and y are switched off and on again, a and x stay off. The lists must hold all four
         // throughout; only what is drawn, met and laid out differs.
         b.setActive(true);
         y.setActive(true);
     },
     {"b"}, {"b"}, {"y"}},
    {"a hidden parent hides its children until shown",
     [](World& w) {
         GameObject& p = w.thing("p");
         w.scene.createObject("child", &p.transform()).addComponent<MeshRenderer>();
         GameObject& panel = w.label("panel");
         w.label("inner", &panel);
         p.setActive(false);
         panel.setActive(false);
         // A whole frame passes while both parents are hidden, so coming back must also work after
         // the hooks have run without them. The panel is never shown again, which leaves the UI
         // names empty.
         w.frame();
         p.setActive(true);
     },
     {"p", "child"}, {"p"}, {}},
    {"clones join the lists after their originals",
     [](World& w) {
         GameObject& a = w.thing("a");
         w.thing("b");
         // The copy is drawn last, after b, but stands before b among the colliders because those
         // are sorted by name.
         w.scene.instantiate(a).setName("a.copy");
         w.scene.instantiate(w.label("x"), &w.canvas->transform()).setName("x.copy");
     },
     {"a", "b", "a.copy"}, {"a", "a.copy", "b"}, {"x", "x.copy"}},
    {"a scene loaded over survivors keeps theirs",
     [](World& w) {
         w.thing("old");
         w.thing("kept").markSurviveSceneLoad();
         // A second canvas that does not survive, so its label goes with it. The label "stays" is
         // not marked either, but hangs from the surviving canvas and is kept for that reason.
         GameObject& screen = w.scene.createObject("screen");
         screen.addComponent<Canvas>();
         screen.addComponent<RectTransform>();
         w.label("gone", &screen);
         w.label("stays");
         w.scene.load([&w](Scene&) {
             w.thing("new", true);
             w.label("fresh");
         });
     },
     {"kept", "new(sprite)"}, {"kept", "new"}, {"stays", "fresh"}},
    {"a scroll area clips what it holds",
     [](World& w) {
         GameObject& a = w.area("list");
         GameObject& content = w.named("list.content");
         w.label("row", &content);
         w.label("after");
         // Only the scroll component goes; the area's image and rectangle remain, so "list" is
         // still drawn. The second area, made after the flush, must get a correct record of its
         // own. Names come out parent first, with the row ahead of "after".
         w.scene.destroy(*a.getComponent<ScrollRect>());
         w.scene.flushDestroys();
         w.area("list2");
         w.label("row2", &w.named("list2.content"));
     },
     {}, {}, {"list", "list.content", "row", "after", "list2", "list2.content", "row2"}},
};

// Lets the test library print a row by its name instead of its raw bytes. It is found by argument
// lookup, so it must stay in the namespace of Sequence.
void PrintTo(const Sequence& s, std::ostream* os) { *os << s.name; }

class SceneLists : public testing::TestWithParam<Sequence> {};

TEST_P(SceneLists, HoldWhatTheSceneHolds) {
    World w;
    GetParam().run(w);
    // Comes before the other checks because they follow the pointers in the lists. A failed ASSERT
    // leaves only the helper it stands in, so the test has to ask for the failure and stop by
    // itself.
    expectListsMatchScene(w.scene);
    if (HasFatalFailure()) return;
    EXPECT_EQ(drawn(w.scene), GetParam().drawn);
    EXPECT_EQ(collided(w), GetParam().collided);
    EXPECT_EQ(laidOut(w.scene), GetParam().laidOut);
}

INSTANTIATE_TEST_SUITE_P(Sequences, SceneLists, testing::ValuesIn(kSequences),
                         [](const testing::TestParamInfo<Sequence>& param) {
                             std::string n = param.param.name;
                             // Test names cannot hold spaces, so "made in order" becomes
                             // "made_in_order". The cast is needed because isalnum is undefined
                             // for negative char values.
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

// Many records made and dropped in turns (the table grows and closes its gaps):
// each object still finds its own rectangle, and a dropped one finds none.
TEST(UiNodes, ManyObjectsComeAndGo) {
    Scene scene;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 600; ++i) {
        objects.push_back(&scene.createObject("o" + std::to_string(i)));
        objects.back()->addComponent<RectTransform>();
    }
    // Each round takes every third object, starting at 0, 1 and 2, so after three rounds each of
    // the 600 has been changed once. The 200 chosen lose their only UI component, and after the
    // flush get an image, which needs a record again.
    for (int round = 0; round < 3; ++round) {
        for (std::size_t i = static_cast<std::size_t>(round); i < objects.size(); i += 3)
            if (objects[i]) scene.destroy(*objects[i]->getComponent<RectTransform>());
        scene.flushDestroys();
        for (std::size_t i = static_cast<std::size_t>(round); i < objects.size(); i += 3)
            if (objects[i]) objects[i]->addComponent<Image>();
        std::size_t withRect = 0;
        for (GameObject* o : objects) {
            const UiNode* n = scene.ui().find(*o);
            // Holds for all objects in each round, as each has either its first rectangle or the
            // image that replaced it.
            ASSERT_NE(n, nullptr) << o->name();
            EXPECT_EQ(n->rect, o->getComponent<RectTransform>()) << o->name();
            EXPECT_EQ(n->image, o->getComponent<Image>()) << o->name();
            withRect += n->rect != nullptr;
        }
        // 200 rectangles go per round, so 400, 200 and then 0 are left.
        EXPECT_EQ(withRect, objects.size() - objects.size() / 3 * static_cast<std::size_t>(round + 1));
    }
    // Every other object's last UI component goes: its record with it.
    for (std::size_t i = 0; i < objects.size(); i += 2) scene.destroy(*objects[i]->getComponent<Image>());
    scene.flushDestroys();
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const UiNode* n = scene.ui().find(*objects[i]);
        if (i % 2 == 0) {
            EXPECT_EQ(n, nullptr) << i;
        } else {
            ASSERT_NE(n, nullptr) << i;
            EXPECT_EQ(n->image, objects[i]->getComponent<Image>()) << i;
        }
    }
    // The 300 objects with odd numbers keep their image and their record.
    EXPECT_EQ(scene.ui().size(), objects.size() / 2);
    // Half of these objects have no record any more; destroying them must not upset the count.
    for (GameObject* o : objects) scene.destroy(*o);
    scene.flushDestroys();
    EXPECT_EQ(scene.ui().size(), 0u);
}

// A node inside a scroll area is handed over with the area's rectangle as its clip;
// one outside is not clipped; nested areas clip to both.
TEST(UiDrawList, ContentOfAScrollAreaIsClippedToIt) {
    World w;
    GameObject& outer = w.area("outer");
    outer.getComponent<RectTransform>()->stretch(50, 100, 50, 100);
    GameObject& inner = w.area("inner");
    // The area is made under the canvas and moved afterwards, so its clip must follow the new
    // parent.
    inner.transform().setParent(&w.named("outer.content").transform(), false);
    // The negative value makes the inner area reach past the bottom of the outer one. Otherwise
    // the inner rectangle alone could pass for the intersection; the last check makes sure it does
    // reach out.
    inner.getComponent<RectTransform>()->stretch(0, -200, 100, 20);
    w.label("row", &w.named("inner.content"));
    UiSystem::layout(w.scene, Screen{}, false);
    std::vector<UiDrawItem> items;
    UiSystem::drawList(w.scene, items);
    std::map<std::string, Rect> clips;
    for (const UiDrawItem& i : items) clips[i.rect->gameObject().name()] = i.clip;
    const Rect o = outer.getComponent<RectTransform>()->rect();
    const Rect in = inner.getComponent<RectTransform>()->rect();
    // Two areas, their two contents and the row. Checked first, because looking up a missing name
    // in the map would quietly add an empty rectangle.
    ASSERT_EQ(clips.size(), 5u);
    EXPECT_EQ(clips["outer"].width, 1e9f) << "an area is not clipped by itself";
    EXPECT_EQ(clips["outer.content"].x, o.x);
    EXPECT_FLOAT_EQ(clips["outer.content"].height, o.height);
    // The inner area is clipped by the outer one, not by its own rectangle.
    EXPECT_EQ(clips["inner"].y, o.y);
    const Rect& row = clips["row"];
    // The row's clip is the overlap of both areas: the larger of the left and bottom edges, the
    // smaller of the right and top ones.
    EXPECT_EQ(row.x, std::max(o.x, in.x));
    EXPECT_EQ(row.right(), std::min(o.right(), in.right()));
    EXPECT_FLOAT_EQ(row.y, std::max(o.y, in.y));
    EXPECT_FLOAT_EQ(row.top(), std::min(o.top(), in.top()));
    EXPECT_LT(row.height, in.height) << "the inner area reaches below the outer one";
}

}  // namespace
