/*
 * Works in two phases: place() turns a collider into a world-space volume, and the shape tests
 * then compare volumes without going back to the components. step() builds all volumes first,
 * collects the overlapping pairs, compares them with the sorted list kept from the step before,
 * and only then calls into components. raycast() shares place() but keeps no state, so it sees
 * colliders as they stand at the call. Both skip colliders that usable() rejects.
 */
#include "platform/physics.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/scene.h"

namespace simit {

namespace {

using WorldVolume = Physics::WorldVolume;

// The absolute value keeps a mirrored (negative) scale from giving a negative radius: a scale of
// (1, -3, 2) yields 3, so a radius of 0.5 becomes 1.5.
float maxAbs(const Vector3& v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

// Leaves the collider field null, since the argument is const; step() fills it in for the volumes
// it keeps.
WorldVolume place(const Collider& c) {
    WorldVolume v;
    v.trigger = c.isTrigger;
    v.object = &c.gameObject();
    const Transform& t = c.transform();
    if (c.shape() == Collider::Shape::Sphere) {
        const auto& s = static_cast<const SphereCollider&>(c);
        v.centre = t.transformPoint(s.center);
        v.radius = s.radius * maxAbs(t.lossyScale());
    } else {
        const auto& b = static_cast<const BoxCollider&>(c);
        v.sphere = false;
        // The collider's centre offset is folded into the matrix, so in local space the box is
        // centred on the origin and spans -half to half on each axis.
        v.toWorld = t.localToWorld() * glm::translate(Matrix4(1.0f), b.center);
        v.toLocal = glm::inverse(v.toWorld);
        v.half = b.size * 0.5f;
    }
    return v;
}

// Clamps in the box's own space, where its faces are axis-aligned: with a half size of 1, local
// (3, 0.5, 0) becomes (1, 0.5, 0). A point inside comes back unchanged. The result is the nearest
// point as long as the box's axes stay at right angles in the world.
Vector3 closestPointOnBox(const WorldVolume& box, const Vector3& worldPoint) {
    const Vector3 local = Vector3(box.toLocal * Vector4(worldPoint, 1.0f));
    const Vector3 clamped = glm::clamp(local, -box.half, box.half);
    return Vector3(box.toWorld * Vector4(clamped, 1.0f));
}

// Compares squared lengths to avoid a root. A sphere that just touches counts as overlapping, and
// one whose centre is inside the box has distance zero.
bool sphereBox(const WorldVolume& s, const WorldVolume& b) {
    const Vector3 p = closestPointOnBox(b, s.centre);
    const Vector3 d = p - s.centre;
    return glm::dot(d, d) <= s.radius * s.radius;
}

// Separating-axis test of two oriented boxes.
bool boxBox(const WorldVolume& a, const WorldVolume& b) {
    // Splits the matrix into unit axes, world half extents and the centre. Scale sits in the
    // column lengths, so a half size of 1 under a scale of 3 gives an extent of 3. A zero-length
    // column is kept as a zero axis to avoid dividing by zero.
    auto axes = [](const WorldVolume& w, Vector3 out[3], Vector3& ext, Vector3& c) {
        for (int i = 0; i < 3; ++i) {
            Vector3 col = Vector3(w.toWorld[i]);
            const float len = glm::length(col);
            out[i] = len > 0 ? col / len : Vector3(0);
            ext[i] = w.half[i] * len;
        }
        c = Vector3(w.toWorld[3]);
    };
    Vector3 ax[3], bx[3], ea, eb, ca, cb;
    axes(a, ax, ea, ca);
    axes(b, bx, eb, cb);
    const Vector3 t = cb - ca;
    auto separated = [&](const Vector3& L) {
        // The cross product of two nearly parallel edges is almost zero and gives no usable
        // direction, only rounding noise, so it must not count as separating.
        if (glm::dot(L, L) < 1e-10f) return false;
        float ra = 0, rb = 0;
        for (int i = 0; i < 3; ++i) {
            ra += ea[i] * std::fabs(glm::dot(ax[i], L));
            rb += eb[i] * std::fabs(glm::dot(bx[i], L));
        }
        // L need not be of unit length: both sides grow with it alike. Boxes that exactly touch
        // are not separated.
        return std::fabs(glm::dot(t, L)) > ra + rb;
    };
    // The six face directions come first, then the nine edge-by-edge ones; a single separating
    // axis settles the answer.
    for (int i = 0; i < 3; ++i)
        if (separated(ax[i]) || separated(bx[i])) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (separated(glm::cross(ax[i], bx[j]))) return false;
    return true;
}

bool overlap(const WorldVolume& a, const WorldVolume& b) {
    if (a.sphere && b.sphere) {
        const Vector3 d = a.centre - b.centre;
        const float r = a.radius + b.radius;
        return glm::dot(d, d) <= r * r;
    }
    if (a.sphere) return sphereBox(a, b);
    if (b.sphere) return sphereBox(b, a);
    return boxBox(a, b);
}

// An object waiting to be destroyed is left out even while it is still in the scene's list.
bool usable(const Collider& c) {
    const GameObject& o = c.gameObject();
    return c.isCreated() && !o.isPendingDestroy() && o.activeInHierarchy();
}

}  // namespace

// Purely geometric: it checks neither the trigger flags nor whether the colliders are usable.
bool Physics::overlaps(const Collider& a, const Collider& b) { return overlap(place(a), place(b)); }

void Physics::step(Scene& scene) {
    // Every usable collider is placed in the world once; the pair tests below read these.
    volumes_.clear();
    for (Collider* col : scene.colliders()) {
        if (!usable(*col)) continue;
        volumes_.push_back(place(*col));
        volumes_.back().collider = col;
    }
    current_.clear();
    enterA_.clear();
    enterB_.clear();
    for (std::size_t i = 0; i < volumes_.size(); ++i) {
        const WorldVolume& va = volumes_[i];
        // Starting at i + 1 visits each pair once: four colliders give six tests.
        for (std::size_t j = i + 1; j < volumes_.size(); ++j) {
            const WorldVolume& vb = volumes_[j];
            // Several colliders on one object never report each other.
            if (va.object == vb.object) continue;
            if (!va.trigger && !vb.trigger) continue;
            if (!overlap(va, vb)) continue;
            Collider* a = va.collider;
            Collider* b = vb.collider;
            // Ordered by address, so a pair compares equal to last step's entry whichever collider
            // the scene lists first.
            Pair p = a < b ? Pair{a, b} : Pair{b, a};
            current_.push_back(p);
            // Until the swap below, overlapping_ still holds the previous step's pairs, sorted as
            // the binary search requires. New pairs go into Refs because reactions may destroy a
            // collider before its turn.
            if (!std::binary_search(overlapping_.begin(), overlapping_.end(), p)) {
                enterA_.emplace_back(a);
                enterB_.emplace_back(b);
            }
        }
    }
    // Sort before the swap, or the next step's search would miss pairs and report them again. A
    // collider that was unusable this step has dropped out, so its overlaps count as new when it
    // returns.
    std::sort(current_.begin(), current_.end());
    overlapping_.swap(current_);

    // Report after detection, so a reaction (a volume switched to solid, an
    // object destroyed) cannot change which pairs this step found.
    auto notify = [](Collider& self, Collider& other) {
        GameObject& o = self.gameObject();
        // Indexed, with the size read again each round, because a reaction may add or remove
        // components while the loop runs.
        for (std::size_t k = 0; k < o.components().size(); ++k) {
            Component* c = o.components()[k].get();
            if (c->isCreated() && other.isAlive()) c->onTriggerEnter(other);
        }
    };
    for (std::size_t k = 0; k < enterA_.size(); ++k) {
        Collider* a = enterA_[k].get();
        Collider* b = enterB_[k].get();
        if (!a || !b) continue;
        notify(*a, *b);
        // Both Refs are resolved again, since the first object's reaction may have destroyed
        // either collider.
        if ((a = enterA_[k].get()) && (b = enterB_[k].get())) notify(*b, *a);
    }
}

// The ray's direction must have unit length: the sphere formula leaves out the squared length of
// the direction, and distances are measured in it.
std::optional<RaycastHit> Physics::raycast(Scene& scene, const Ray& ray, float maxDistance) const {
    std::optional<RaycastHit> best;
    for (Collider* col : scene.colliders()) {
        {
            if (!usable(*col)) continue;
            float dist = -1;
            if (col->shape() == Collider::Shape::Sphere) {
                const WorldVolume s = place(*col);
                const Vector3 oc = ray.origin - s.centre;
                const float b = glm::dot(oc, ray.direction);
                const float c = glm::dot(oc, oc) - s.radius * s.radius;
                // With the origin 5 in front of a sphere of radius 1, b is -5 and c is 24, so disc
                // is 1 and the near hit lies at 4.
                const float disc = b * b - c;
                if (disc < 0) continue;
                const float sq = std::sqrt(disc);
                // From inside the sphere the near root is negative and the far one, the exit
                // point, is used. If both are negative the sphere is behind and the distance check
                // below drops it.
                dist = -b - sq >= 0 ? -b - sq : -b + sq;
            } else {
                const WorldVolume box = place(*col);
                const Vector3 lo = Vector3(box.toLocal * Vector4(ray.origin, 1.0f));
                // A w of 0 keeps the box's position out of the direction. It is not normalised
                // again, which keeps the parameter in world units.
                const Vector3 ld = Vector3(box.toLocal * Vector4(ray.direction, 0.0f));
                float tmin = -1e30f, tmax = 1e30f;
                bool miss = false;
                for (int i = 0; i < 3 && !miss; ++i) {
                    // A ray parallel to this pair of faces can only hit if it starts between them;
                    // dividing by ld here would blow up.
                    if (std::fabs(ld[i]) < 1e-12f) {
                        if (lo[i] < -box.half[i] || lo[i] > box.half[i]) miss = true;
                        continue;
                    }
                    float t1 = (-box.half[i] - lo[i]) / ld[i];
                    float t2 = (box.half[i] - lo[i]) / ld[i];
                    if (t1 > t2) std::swap(t1, t2);
                    // The ray is inside the box where the three intervals overlap. With a half
                    // size of 1, an origin at -5 and a direction of 1, this axis allows 4 to 6.
                    tmin = std::max(tmin, t1);
                    tmax = std::min(tmax, t2);
                    if (tmin > tmax) miss = true;
                }
                if (miss || tmax < 0) continue;
                // The local parameter equals the world one: ld is the world direction mapped linearly.
                dist = tmin >= 0 ? tmin : tmax;
            }
            if (dist < 0 || dist > maxDistance) continue;
            // The strict comparison lets the collider listed first win a tie.
            if (!best || dist < best->distance) best = RaycastHit{col, ray.origin + ray.direction * dist, dist};
        }
    }
    return best;
}

}  // namespace simit
