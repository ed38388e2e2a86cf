// Kept world placement and active state against the formula computed afresh
// up the parent chain, after every change of a scripted sequence. Every
// object is read between changes, so a cache that misses a change up its
// chain (a move, turn or scale of an ancestor, a new parent, a deactivation)
// answers with stale numbers.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"

using namespace simit;

namespace {

// The uncached formula: T * R * S of every ancestor, root first.
Matrix4 freshWorld(const Transform& t) {
    // Read right to left for a column vector: scale first, then turn, then move. Another order
    // would give different numbers as soon as a turn meets an uneven scale.
    const Matrix4 local = glm::translate(Matrix4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                          glm::scale(Matrix4(1.0f), t.localScale());
    return t.parent() ? freshWorld(*t.parent()) * local : local;
}

// Built from the rotations alone, not taken out of the matrix, where uneven scales would distort
// the axes.
Quaternion freshRotation(const Transform& t) {
    return t.parent() ? freshRotation(*t.parent()) * t.localRotation() : t.localRotation();
}

// The product is per component and ignores rotation, so under a turned child of an unevenly scaled
// parent it is not the exact scale of the matrix. It is the definition lossyScale() is held to.
Vector3 freshScale(const Transform& t) { return t.parent() ? freshScale(*t.parent()) * t.localScale() : t.localScale(); }

// An object counts as active when its own flag and those of all its ancestors are set, so the walk
// starts at the object itself and stops at the first one that is off.
bool freshActive(const GameObject& o) {
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (!t->gameObject().activeSelf()) return false;
    return true;
}

// The tolerance grows with the size of the expected vector, as float error does: 0.0001 near the
// origin, 0.001 at length 9.
void expectNear(const Vector3& got, const Vector3& want, const std::string& what) {
    EXPECT_NEAR(glm::distance(got, want), 0.0f, 1e-4f * (1.0f + glm::length(want))) << what;
}

// root -> a -> b -> c -> d, root -> side, and a second root `other`.
struct Chain {
    // Members are initialised in the order declared, so the scene comes first and each parent
    // stands before its children; moving a line up would use a reference not yet bound.
    Scene& scene;
    GameObject& root = scene.createObject("root");
    GameObject& a = scene.createObject("a", &root.transform());
    GameObject& b = scene.createObject("b", &a.transform());
    GameObject& c = scene.createObject("c", &b.transform());
    GameObject& d = scene.createObject("d", &c.transform());
    GameObject& side = scene.createObject("side", &root.transform());
    GameObject& other = scene.createObject("other");

    // Places the objects so that mistakes show: c is turned under b, which is stretched only in y,
    // so the matrices of c and d are skewed and cannot be rebuilt from position, rotation and
    // scale alone.
    explicit Chain(Scene& s) : scene(s) {
        root.transform().setLocalPosition({1, 2, 3});
        a.transform().setLocalPosition({0, 1, 0});
        a.transform().setLocalEulerAngles({0, 30, 0});
        b.transform().setLocalPosition({2, 0, 0});
        b.transform().setLocalScale({1, 2, 1});
        c.transform().setLocalPosition({0, 0, 1.5f});
        c.transform().setLocalEulerAngles({10, 0, 20});
        d.transform().setLocalPosition({0.5f, 0.5f, 0});
        side.transform().setLocalPosition({-2, 0, 0});
        other.transform().setLocalPosition({5, 0, -5});
    }

    // Reads every object both ways; the reads also refresh what was stale.
    void check(const std::string& step) const {
        // Parents are read before their children here, so a child's read finds its ancestors
        // already fresh. Steps that need the opposite order read d themselves before the change.
        for (const GameObject* o : {&root, &a, &b, &c, &d, &side, &other}) {
            const Transform& t = o->transform();
            const std::string what = step + ": " + o->name();
            const Matrix4 world = freshWorld(t);
            const Matrix4& kept = t.localToWorld();
            for (int col = 0; col < 4; ++col)
                for (int row = 0; row < 4; ++row)
                    EXPECT_NEAR(kept[col][row], world[col][row], 1e-4f * (1.0f + std::fabs(world[col][row]))) << what;
            // A position is the local position taken through the parent's matrix; the object's own
            // turn and scale play no part. As built, side sits at (1, 2, 3) + (-2, 0, 0) = (-1, 2,
            // 3).
            const Vector3 origin = t.parent() ? Vector3(freshWorld(*t.parent()) * Vector4(t.localPosition(), 1))
                                              : t.localPosition();
            expectNear(t.position(), origin, what + " position");
            // The three components differ, so swapped axes or a lost sign would move the point.
            expectNear(t.transformPoint({1, -1, 2}), Vector3(world * Vector4(1, -1, 2, 1)), what + " point");
            // A quaternion and its negative are the same rotation, hence the absolute value: a dot
            // product of 1 or -1 both mean equal.
            EXPECT_NEAR(std::fabs(glm::dot(t.rotation(), freshRotation(t))), 1.0f, 1e-5f) << what << " rotation";
            expectNear(t.lossyScale(), freshScale(t), what + " scale");
            EXPECT_EQ(o->activeInHierarchy(), freshActive(*o)) << what << " active";
        }
    }
};

// One change to the chain; the name goes into the failure messages of the check that follows it.
struct Step {
    std::string name;
    std::function<void(Chain&)> change;
};

// Steps build on each other: each starts from the chain as the earlier ones left it, so inserting
// or reordering one alters what the later ones test.
struct Sequence {
    std::string name;
    std::vector<Step> steps;
};

const std::vector<Sequence>& sequences() {
    // Built on the first call and kept, so the returned reference stays valid. The zero scale
    // comes last in its sequence: it has no inverse, so a world placement set on a child after it
    // could not be worked back to local values.
    static const std::vector<Sequence> all{
        {"moves",
         {{"root moved", [](Chain& k) { k.root.transform().setLocalPosition({-4, 0, 1}); }},
          {"b placed in the world", [](Chain& k) { k.b.transform().setPosition({3, 3, 3}); }},
          {"d placed in the world", [](Chain& k) { k.d.transform().setPosition({0, 0, 0}); }}}},
        {"rotations",
         {{"a turned", [](Chain& k) { k.a.transform().setLocalEulerAngles({0, 120, 0}); }},
          {"root turned", [](Chain& k) { k.root.transform().setLocalRotation(angleAxis(45, {1, 1, 0})); }},
          {"c turned in the world", [](Chain& k) { k.c.transform().setRotation(angleAxis(-30, {0, 0, 1})); }},
          {"b looks at other", [](Chain& k) { k.b.transform().lookAt(k.other.transform().position()); }}}},
        {"scales",
         {{"root scaled", [](Chain& k) { k.root.transform().setLocalScale({2, 2, 2}); }},
          {"b scaled flat", [](Chain& k) { k.b.transform().setLocalScale({3, 0.5f, 1}); }},
          {"a scaled by zero", [](Chain& k) { k.a.transform().setLocalScale({0, 1, 1}); }}}},
        {"reparenting",
         {{"b under side", [](Chain& k) { k.b.transform().setParent(&k.side.transform()); }},
          {"side moved with b under it", [](Chain& k) { k.side.transform().setLocalPosition({0, -3, 0}); }},
          {"c to the root of the scene", [](Chain& k) { k.c.transform().setParent(nullptr); }},
          {"c moved alone", [](Chain& k) { k.c.transform().setLocalPosition({9, 9, 9}); }},
          {"d under other, local kept", [](Chain& k) { k.d.transform().setParent(&k.other.transform(), false); }},
          {"other turned", [](Chain& k) { k.other.transform().setLocalEulerAngles({0, 0, 90}); }},
          {"a's old children unaffected", [](Chain& k) { k.a.transform().setLocalPosition({0, 5, 0}); }}}},
        {"deactivation",
         {{"a off", [](Chain& k) { k.a.setActive(false); }},
          {"d off under an inactive a", [](Chain& k) { k.d.setActive(false); }},
          {"a on, d stays off", [](Chain& k) { k.a.setActive(true); }},
          {"c under inactive other", [](Chain& k) {
               // Other is switched off before c arrives, so c turns inactive through the new
               // parent alone, with its own flag still set.
               k.other.setActive(false);
               k.c.transform().setParent(&k.other.transform());
           }},
          {"c back under side", [](Chain& k) { k.c.transform().setParent(&k.side.transform()); }},
          {"root off and on", [](Chain& k) {
               // Nothing is read between the two calls, so the state must come out as it was, with
               // d still off by its own flag.
               k.root.setActive(false);
               k.root.setActive(true);
           }},
          {"d on", [](Chain& k) { k.d.setActive(true); }}}},
        {"deep change",
         {{"d read, then c moved", [](Chain& k) {
               (void)k.d.transform().position();  // the whole chain is fresh
               // With everything above d up to date, the move of c has to mark d stale by itself;
               // no earlier pending change can hide a miss.
               k.c.transform().setLocalPosition({0, 0, -2});
           }},
          {"d moved, ancestors untouched", [](Chain& k) { k.d.transform().setLocalEulerAngles({0, 90, 0}); }},
          {"root moved after a deep read", [](Chain& k) {
               (void)k.d.transform().localToWorld();
               // The change has to travel four levels down, from root to d, through objects that
               // were all fresh.
               k.root.transform().setLocalPosition({0, 0, 0});
           }},
          {"b changed twice between reads", [](Chain& k) {
               // The second change to b meets an object already stale, with its parent changed in
               // between. It must still count: the next check expects b at (-1, 0, 2) under the
               // stretched a.
               k.b.transform().setLocalPosition({1, 1, 1});
               k.a.transform().setLocalScale({1, 3, 1});
               k.b.transform().setLocalPosition({-1, 0, 2});
           }}}},
    };
    return all;
}

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of Sequence;
// without it a failure would print the parameter as raw bytes.
void PrintTo(const Sequence& s, std::ostream* out) { *out << s.name; }

class TransformCache : public ::testing::TestWithParam<Sequence> {};

// Each sequence gets its own engine and chain. The check before the first step matters: it fills
// the kept values, so that even the first change has something to make stale.
TEST_P(TransformCache, KeptPlacementMatchesTheChainAfterEveryChange) {
    Engine engine(1);
    Chain chain(engine.scene());
    chain.check("built");
    for (const Step& step : GetParam().steps) {
        step.change(chain);
        chain.check(step.name);
    }
}

INSTANTIATE_TEST_SUITE_P(Sequences, TransformCache, ::testing::ValuesIn(sequences()),
                         [](const ::testing::TestParamInfo<Sequence>& param) {
                             // Test names may hold only letters, digits and underscores, so "deep
                             // change" becomes "deep_change". Only spaces are replaced: a new
                             // sequence name must avoid other punctuation and be unique.
                             std::string n = param.param.name;
                             for (char& ch : n)
                                 if (ch == ' ') ch = '_';
                             return n;
                         });

// Copies b with c and d below it while c is off and d has been read, so the originals hold kept
// values at that moment. The copy must answer from its own chain under side, not with what was
// kept for the old place.
TEST(TransformCache, CopiesTakeTheirPlacementAndActiveStateFromTheOriginal) {
    Engine engine(1);
    Chain chain(engine.scene());
    chain.c.setActive(false);
    (void)chain.d.transform().position();
    GameObject& copy = engine.scene().instantiate(chain.b, &chain.side.transform());
    // Asserted, not expected, because the next lines dereference the first child.
    ASSERT_EQ(copy.transform().children().size(), 1u);
    GameObject& copiedC = copy.transform().child(0)->gameObject();
    GameObject& copiedD = copiedC.transform().child(0)->gameObject();
    EXPECT_TRUE(copy.activeInHierarchy());
    EXPECT_FALSE(copiedC.activeInHierarchy());
    EXPECT_FALSE(copiedD.activeInHierarchy());
    // d was never switched off itself, so turning on the copied c is enough to make the copied d
    // active.
    copiedC.setActive(true);
    EXPECT_TRUE(copiedD.activeInHierarchy());
    // Moves the copy's new parent, two levels above the copied c's child d, to show that the
    // copies are linked to side for later changes too.
    chain.side.transform().setLocalPosition({7, 7, 7});
    const Matrix4 want = freshWorld(copiedD.transform());
    const Matrix4& got = copiedD.transform().localToWorld();
    // Column 3 of the matrix is the translation, so this compares where the copied d's origin
    // lands.
    EXPECT_NEAR(glm::distance(Vector3(got[3]), Vector3(want[3])), 0.0f, 1e-4f);
}

}  // namespace
