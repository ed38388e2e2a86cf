/*
 * Moves components through creation, first frame, repeated hooks and destruction. A new component
 * gets a sequence number, joins the list for its kind and is created at once or, during assembly,
 * when endAssembly works through the queue. runFirstFrameHooks then starts it once its object is
 * active and enters it in the lists that runFrameHooks and runPhysicsStepHooks walk. A destroy
 * request frees nothing: flushDestroys runs the onDestroy hooks, takes the raw pointers out of the
 * lists and only then frees the memory. Objects sit behind unique_ptr, so references to them stay
 * valid when objects_ grows.
 */
#include "platform/scene.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/physics.h"

namespace simit {

Scene::~Scene() {
    for (auto& o : objects_) markDestroy(*o);
    flushDestroys();
}

GameObject& Scene::createObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& o = *objects_.back();
    // Numbers start at 1 and grow with creation; insertHooks sorts by them.
    o.sequence_ = ++objectsMade_;
    if (parent) o.transform().setParent(parent, false);
    return o;
}

GameObject& Scene::instantiate(const GameObject& original, Transform* parent) {
    GameObject& copy = createObject(original.name(), parent);
    copy.tag_ = original.tag_;
    copy.setActive(original.active_);
    const Transform& src = original.transform();
    Transform& dst = copy.transform();
    if (parent) {
        dst.setLocalPosition(src.localPosition());
        dst.setLocalRotation(src.localRotation());
        dst.setLocalScale(src.localScale());
    } else {
        // Without a parent, local and world pose are the same, so the original's world pose is
        // copied: an unrotated, unscaled child at 1 under a parent at 5 gives a copy at 6.
        dst.setLocalPosition(src.position());
        dst.setLocalRotation(src.rotation());
        dst.setLocalScale(src.lossyScale());
    }
    for (const auto& c : original.components_) {
        if (c->destroyed_) continue;
        if (auto cloned = c->clone()) copy.attach(std::move(cloned));
    }
    for (Transform* child : src.children()) instantiate(child->gameObject(), &dst);
    return copy;
}

void Scene::registerKinds(Component& c) {
    const ComponentKind k = c.kind();
    if (k == ComponentKind::Behaviour) return;
    // Whatever is neither Behaviour, UI nor Collider lands in the render list, so a new kind needs
    // its own branch here and in unregisterKinds.
    if (isUiKind(k)) ui_.add(c);
    else if (k == ComponentKind::Collider) colliders_.push_back(static_cast<Collider*>(&c));
    else renderList_.add(c);
}

void Scene::unregisterKinds(const Component& c) {
    const ComponentKind k = c.kind();
    if (k == ComponentKind::Behaviour) return;
    if (isUiKind(k)) ui_.remove(c);
    else if (k == ComponentKind::Collider) std::erase(colliders_, static_cast<const Collider*>(&c));
    else renderList_.remove(c);
}

void Scene::componentAdded(Component& c) {
    c.sequence_ = ++componentsAdded_;
    registerKinds(c);
    if (c.started_) enlistHooks(c);  // a copy of a started component
    if (assembling_) {
        pendingCreate_.emplace_back(&c);
        return;
    }
    runCreate(c);
}

void Scene::runCreate(Component& c) {
    if (c.created_) return;
    // Set before the hook runs, so a nested ensureCreated for the same component returns at once.
    // Queueing before onCreate also fixes the start order: if A's onCreate forces B's creation, A
    // still starts before B.
    c.created_ = true;
    pendingStart_.emplace_back(&c);
    c.onCreate();
}

void Scene::ensureCreated(Component& c) { runCreate(c); }

void Scene::enlistHooks(Component& c) {
    // An insertion during runHooks would shift the entries under its index, so the component waits
    // until the walk is over.
    if (runningHooks_) enlistLater_.emplace_back(&c);
    else insertHooks(c);
}

void Scene::insertHooks(Component& c) {
    // Components start mostly in creation order, so the place is nearly always the end.
    auto before = [](const Component* a, const Component* b) {
        // The object's number decides first, then the component's: component 9 of object 2 runs
        // before component 5 of object 3.
        const std::uint64_t oa = a->owner_->sequence_, ob = b->owner_->sequence_;
        return oa < ob || (oa == ob && a->sequence_ < b->sequence_);
    };
    for (auto* list : {&frameHooks_, &stepHooks_}) {
        if ((list == &frameHooks_ ? c.lacksFrameHook_ : c.lacksStepHook_)) continue;
        list->insert(std::upper_bound(list->begin(), list->end(), &c, before), &c);
    }
}

// Must run before the components are freed: the two hook lists hold raw pointers, and the test
// reads destroyed_ through them.
void Scene::dropDestroyedHooks() {
    auto gone = [](const Component* c) { return c->destroyed_; };
    std::erase_if(frameHooks_, gone);
    std::erase_if(stepHooks_, gone);
    std::erase_if(enlistLater_, [](const Ref<Component>& r) { return !r || r->destroyed_; });
}

void Scene::beginAssembly() { assembling_ = true; }

void Scene::endAssembly() {
    // Cleared first, so components added by a creation hook are created at once instead of joining
    // the queue. Entries that ensureCreated already handled are skipped by runCreate.
    assembling_ = false;
    for (std::size_t i = 0; i < pendingCreate_.size(); ++i)
        if (Component* c = pendingCreate_[i].get()) runCreate(*c);
    pendingCreate_.clear();
}

void Scene::load(const std::function<void(Scene&)>& build) {
    // Only roots are tested, and marking takes the whole subtree: a child marked to survive still
    // goes with a root that is not, and a surviving root keeps its children.
    for (auto& o : objects_)
        if (!o->survives_ && !o->transform().parent()) markDestroy(*o);
    flushDestroys();
    beginAssembly();
    build(*this);
    endAssembly();
}

GameObject* Scene::findWithTag(std::string_view tag) const {
    // A marked object stays in objects_ until the flush, so it has to be skipped here.
    for (const auto& o : objects_)
        if (!o->pendingDestroy_ && o->tag_ == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (!o->pendingDestroy_ && o->tag_ == tag && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

void Scene::destroy(GameObject& object) { markDestroy(object); }

void Scene::markDestroy(GameObject& o) {
    if (o.pendingDestroy_) return;
    o.pendingDestroy_ = true;
    destroysPending_ = true;
    for (Transform* child : o.transform().children()) markDestroy(child->gameObject());
}

void Scene::destroy(Component& component) {
    if (component.destroyed_) return;
    component.destroyed_ = true;
    // The UI serves only live components (as getComponent finds them); the
    // other lists keep it until it goes at the end of the frame.
    if (isUiKind(component.kind())) ui_.remove(component);
    destroyComponents_.push_back(&component);
    destroysPending_ = true;
}

void Scene::destroyNow(GameObject& o) {
    for (auto& c : o.components_) {
        if (!c->destroyed_) {
            c->destroyed_ = true;
            // A component whose onCreate never ran gets no onDestroy either.
            if (c->created_) c->onDestroy();
        }
    }
}

void Scene::flushDestroys() {
    while (destroysPending_) {
        // Lowered before the work, so a destroy asked for by an onDestroy hook raises it again and
        // brings another pass.
        destroysPending_ = false;
        // Single components first (their objects may live on).
        std::vector<Component*> comps;
        // Swapped out because those hooks may append to destroyComponents_ while this batch is
        // being walked.
        comps.swap(destroyComponents_);
        for (Component* c : comps) {
            if (c->created_) c->onDestroy();
            c->releaseToken();
            unregisterKinds(*c);
        }
        if (!comps.empty()) dropDestroyedHooks();
        for (Component* c : comps) {
            auto& list = c->owner_->components_;
            list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }),
                       list.end());
        }
        // onDestroy hooks may ask for more destroys; those run in the next pass.
        for (std::size_t i = 0; i < objects_.size(); ++i)
            if (objects_[i]->pendingDestroy_) destroyNow(*objects_[i]);
        for (auto& o : objects_) {
            if (!o->pendingDestroy_) continue;
            for (auto& c : o->components_) {
                c->releaseToken();
                unregisterKinds(*c);
            }
            o->releaseToken();
            Transform& t = o->transform();
            // Only the top of a doomed subtree has a living parent to leave; links between doomed
            // objects are cut in the next loop, before any of them is freed.
            if (t.parent_ && !t.parent_->gameObject().pendingDestroy_) t.parent_->detachChild(&t);
        }
        for (auto& o : objects_) {
            if (!o->pendingDestroy_) continue;
            o->transform().parent_ = nullptr;
            o->transform().children_.clear();
        }
        // Stable, because the tag and type searches promise creation order among the objects that
        // remain.
        auto it = std::stable_partition(objects_.begin(), objects_.end(),
                                        [](const auto& o) { return !o->pendingDestroy_; });
        if (it != objects_.end()) dropDestroyedHooks();
        // The doomed objects are moved out and objects_ is shortened before their destructors run,
        // so the list holds only living objects by then.
        std::vector<std::unique_ptr<GameObject>> doomed(std::make_move_iterator(it),
                                                         std::make_move_iterator(objects_.end()));
        objects_.erase(it, objects_.end());
        doomed.clear();
    }
}

void Scene::runFirstFrameHooks() {
    bool any = false;
    // By index, since a first-frame hook may add components and grow the queue; those are reached
    // in this same walk.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i].get();
        if (!c) {
            any = true;
            continue;
        }
        // A copy of a started component arrives with started_ set and leaves the queue without an
        // onFirstFrame of its own.
        if (c->started_ || c->destroyed_) {
            any = true;
            continue;
        }
        // Stays queued and is tried again at each call until its object is active.
        if (!c->owner_->activeInHierarchy()) continue;
        c->started_ = true;
        enlistHooks(*c);
        any = true;
        c->onFirstFrame();
    }
    if (any) {
        pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                           [](const Ref<Component>& r) {
                                               Component* c = r.get();
                                               return !c || c->started_ || c->destroyed_;
                                           }),
                            pendingStart_.end());
    }
}

template <bool Component::*Lacks, void (Component::*Hook)()>
void Scene::runHooks(std::vector<Component*>& list) {
    runningHooks_ = true;
    bool lacking = false;
    // By index: a hook may destroy (marks only) but never reorders the list.
    for (std::size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (c->destroyed_ || !c->owner_->activeInHierarchy_) continue;
        (c->*Hook)();
        // The flag is read after the call. A component that has it set by then is erased once the
        // walk ends, and insertHooks leaves it out of this list from then on.
        lacking = lacking || c->*Lacks;
    }
    runningHooks_ = false;
    if (lacking) std::erase_if(list, [](const Component* c) { return c->*Lacks; });
    if (!enlistLater_.empty()) {
        std::vector<Ref<Component>> later;
        later.swap(enlistLater_);
        // Components held back during the walk enter the lists now, so their first hook call comes
        // with the next walk.
        for (const Ref<Component>& r : later)
            if (Component* c = r.get(); c && !c->destroyed_) insertHooks(*c);
    }
}

void Scene::runFrameHooks() { runHooks<&Component::lacksFrameHook_, &Component::onFrame>(frameHooks_); }

void Scene::runPhysicsStepHooks() { runHooks<&Component::lacksStepHook_, &Component::onPhysicsStep>(stepHooks_); }

}  // namespace simit
