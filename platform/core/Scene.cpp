/*
 * Keeps a tree of objects that the ObjectPool owns, and decides when the hooks of their components
 * run. A new object is inert until it is entered; entering puts its components on the per-hook
 * lists and works out which objects are active, and a component runs its frame hooks only once it
 * is live and started. Removal is queued: the end of the frame runs the destroy hooks, sweeps the
 * raw pointers out of the lists and search indexes, and only then frees the memory. Unloading does
 * the same for everything at once, but keeps the memory until the scene itself goes.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/ClassRegistry.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/navigation/NavigationScene.h"
#include "platform/physics/PhysicsScene.h"

namespace hc {

namespace {

// Order of components in scene order: by object, then by attachment.
bool componentBefore(const Component* a, const Component* b) {
    // Serials are handed out by createObject and never change here, so scene order is the order of
    // creation, not the position in the tree.
    const std::uint64_t sa = a->object().serial(), sb = b->object().serial();
    return sa != sb ? sa < sb : a->id() < b->id();
}

}  // namespace

Scene::Scene(World* world, std::string name, int buildIndex, bool live)
    : world_(world),
      name_(std::move(name)),
      buildIndex_(buildIndex),
      live_(live),
      physics_(std::make_unique<PhysicsScene>(*this)),
      navigation_(std::make_unique<NavigationScene>(*this)) {}

Scene::~Scene() {
    // Objects still here were never torn down (a template store, a scene that
    // failed to load, one unwound by an allocation failure): they are freed
    // without hooks, leaves first, and without allocating.
    ObjectPool& pool = ObjectPool::instance();
    // Each step down pops the child from its parent's list, so the lists themselves record the
    // progress and no stack is needed. For a root R with children A and B, the order of release is
    // B, A, R. Stale child handles are popped and passed over.
    for (const ObjectRef& r : roots_) {
        SceneObject* const root = r.get();
        SceneObject* x = root;
        while (x) {
            SceneObject* child = nullptr;
            while (!child && !x->children_.empty()) {
                child = x->children_.back().get();
                x->children_.pop_back();
            }
            if (child) {
                x = child;
                continue;
            }
            // Read before the release, which destroys x.
            SceneObject* const up = x == root ? nullptr : x->parent_.get();
            pool.release(x->ref());
            x = up;
        }
    }
    roots_.clear();
    graveyard_.clear();
}

SceneObject& Scene::createObject(std::string name, SceneObject* parent) {
    ObjectRef ref = ObjectPool::instance().adopt(std::make_unique<SceneObject>(std::move(name), this));
    SceneObject& o = *ref.get();
    // Must be set before the object is indexed, because the buckets are sorted by serial.
    o.serial_ = nextSerial_++;
    if (parent) {
        o.parent_ = parent->ref();
        parent->children_.push_back(ref);
    } else {
        roots_.push_back(ref);
    }
    indexObject(tags_, o.tag_, o);
    indexObject(names_, o.name_, o);
    return o;
}

void Scene::collectDfs(const SceneObject& o, std::vector<SceneObject*>& out) const {
    std::vector<const SceneObject*> stack;
    collectDfs(o, out, stack);
}

void Scene::collectDfs(const SceneObject& o, std::vector<SceneObject*>& out,
                       std::vector<const SceneObject*>& stack) const {
    // An explicit stack: hierarchies may be deep.
    stack.push_back(&o);
    // The stack starts and ends empty, so allObjects can reuse one for all roots. Children are
    // pushed in reverse, so the first child is popped first: R with children A and B, where A has
    // a child C, gives R, A, C, B.
    while (!stack.empty()) {
        const SceneObject* x = stack.back();
        stack.pop_back();
        out.push_back(const_cast<SceneObject*>(x));
        for (auto it = x->children_.rbegin(); it != x->children_.rend(); ++it)
            if (const SceneObject* c = it->get()) stack.push_back(c);
    }
}

// Handles, unlike pointers, may be gathered twice without harm: if an object and its child were
// both queued for removal, the child is listed twice, and the second release finds a changed
// generation and does nothing.
void Scene::collectDfsRefs(const SceneObject& o, std::vector<ObjectRef>& out) const {
    std::vector<SceneObject*> subtree;
    collectDfs(o, subtree);
    for (SceneObject* x : subtree) out.push_back(x->ref());
}

std::vector<SceneObject*> Scene::allObjects() const {
    std::vector<SceneObject*> out;
    out.reserve(allObjectsSeen_);           // the scene seldom grows much between two calls
    std::vector<const SceneObject*> stack;  // one for every root
    for (const ObjectRef& r : roots_)
        if (SceneObject* o = r.get()) collectDfs(*o, out, stack);
    allObjectsSeen_ = out.size();
    return out;
}

// --- indexes -----------------------------------------------------------------

void Scene::insertOrdered(ObjectBucket& bucket, SceneObject& o) {
    auto& v = bucket.items;
    if (v.empty() || v.back()->serial_ < o.serial_) {
        v.push_back(&o);  // the usual case: the newest object
        return;
    }
    // Reached when an older object gets a new tag or name: with serials 2, 5, 9 in the bucket,
    // serial 7 goes in before 9.
    auto it = std::upper_bound(v.begin(), v.end(), o.serial_,
                               [](std::uint64_t s, const SceneObject* x) { return s < x->serial_; });
    v.insert(it, &o);
}

void Scene::indexObject(ObjectIndex& index, const std::string& key, SceneObject& o) {
    auto it = index.find(key);
    if (it == index.end()) it = index.emplace(key, ObjectBucket{}).first;
    insertOrdered(it->second, o);
}

void Scene::unindexNow(ObjectIndex& index, const std::string& key, const SceneObject& o) {
    auto it = index.find(key);
    if (it == index.end()) return;
    auto& v = it->second.items;
    // From the back: content retags and renames objects just after making
    // them, and the newest objects are last.
    const auto hit = std::find(v.rbegin(), v.rend(), &o);
    // A reverse iterator's base is one past its element, so it is advanced by one first: in [a, b,
    // c], a hit on b has base c, and the next one has base b, which is erased. The order of the
    // rest is kept.
    if (hit != v.rend()) v.erase(std::next(hit).base());
}

void Scene::indexComponent(Component& c) {
    // One bucket for each exact class. A component attached to an older object is not the last in
    // scene order, hence the sorted insertion below.
    auto& v = classes_[c.info_].items;
    if (v.empty() || componentBefore(v.back(), &c)) {
        v.push_back(&c);
        return;
    }
    v.insert(std::upper_bound(v.begin(), v.end(), &c, componentBefore), &c);
}

// Only flags the buckets; the entries stay until compactIndexes, so that many removals from one
// bucket cost a single sweep. Searches must therefore test the object's own flags in the meantime,
// and the bucket addresses kept here must stay valid until that sweep. The dirty flag keeps a
// bucket from being queued twice.
void Scene::markRemoved(SceneObject& o) {
    for (ObjectIndex* index : {&tags_, &names_}) {
        auto it = index->find(index == &tags_ ? o.tag_ : o.name_);
        if (it == index->end() || it->second.dirty) continue;
        it->second.dirty = true;
        dirtyObjectBuckets_.push_back(&it->second);
    }
}

void Scene::markRemoved(Component& c) {
    auto it = classes_.find(c.info_);
    if (it == classes_.end() || it->second.dirty) return;
    it->second.dirty = true;
    dirtyComponentBuckets_.push_back(&it->second);
}

void Scene::compactIndexes() {
    // Every object pending removal and every removed component is freed at
    // the end of this removal pass: take them out of the buckets first.
    for (ObjectBucket* b : dirtyObjectBuckets_) {
        // The test reads through the stored pointers, so it has to run while the removed objects
        // are still allocated.
        std::erase_if(b->items, [](const SceneObject* o) { return o->destroyPending_; });
        b->dirty = false;
    }
    for (ComponentBucket* b : dirtyComponentBuckets_) {
        std::erase_if(b->items, [](const Component* c) { return c->removed_; });
        b->dirty = false;
    }
    dirtyObjectBuckets_.clear();
    dirtyComponentBuckets_.clear();
}

// With `first` set, out ends up holding at most the earliest match; it is expected to be empty on
// entry. Each bucket is already in scene order, so its first component not removed is the only
// candidate it offers.
void Scene::collectComponents(bool (*matches)(const Component*), bool first, std::vector<Component*>& out) const {
    std::size_t buckets = 0;
    for (const auto& [info, bucket] : classes_) {
        // Every component of one class is a T or none is: test one of them.
        const auto live = std::find_if(bucket.items.begin(), bucket.items.end(),
                                       [](const Component* c) { return !c->removed_; });
        if (live == bucket.items.end() || !matches(*live)) continue;
        ++buckets;
        if (first) {
            if (out.empty()) out.push_back(*live);
            else if (componentBefore(*live, out.front()))
                out.front() = *live;
            continue;
        }
        for (auto it = live; it != bucket.items.end(); ++it)
            if (!(*it)->removed_) out.push_back(*it);
    }
    // The map's order of classes says nothing about scene order, so results from several buckets
    // need sorting; a single bucket is sorted already.
    if (!first && buckets > 1) std::sort(out.begin(), out.end(), componentBefore);
}

// Finds the exact class only, whereas the test passed to collectComponents may accept several
// classes. An unknown name gives an empty list.
std::vector<Component*> Scene::componentsOfClass(std::string_view className) const {
    std::vector<Component*> out;
    const ClassInfo* info = ClassRegistry::instance().find(className);
    if (!info) return out;
    const auto it = classes_.find(info);
    if (it == classes_.end()) return out;
    for (Component* c : it->second.items)
        if (!c->removed_) out.push_back(c);
    return out;
}

// --- entering and activation --------------------------------------------------

static void addHookLists(Component& c, std::vector<Component*>& frame, std::vector<Component*>& after,
                         std::vector<Component*>& physics, std::vector<Component*>& gui) {
    // A component may go on several lists, or on none. The run functions further down walk only
    // these lists, so a hook whose bit is not set is not called from there.
    if (c.classInfo().hooks & HookFrame) frame.push_back(&c);
    if (c.classInfo().hooks & HookAfterFrame) after.push_back(&c);
    if (c.classInfo().hooks & HookPhysics) physics.push_back(&c);
    if (c.classInfo().hooks & HookGui) gui.push_back(&c);
}

void Scene::enter(SceneObject& root) {
    if (!live_ || tornDown_) return;
    std::vector<SceneObject*> subtree;
    collectDfs(root, subtree);
    for (SceneObject* o : subtree) {
        // Skipping objects entered before keeps their components from being listed twice, which
        // would run their hooks twice a frame. Components of inactive objects are listed too;
        // runnable_ holds them back.
        if (o->entered_) continue;
        o->entered_ = true;
        for (const auto& c : o->components_) addHookLists(*c, frameList_, afterFrameList_, physicsList_, guiList_);
    }
    applyActivation(root);
}

void Scene::enterAll() {
    // A copy, because the hooks run by enter may add, move or remove roots while this loop runs.
    const std::vector<ObjectRef> roots = roots_;
    for (const ObjectRef& r : roots)
        if (SceneObject* o = r.get()) enter(*o);
}

// Only sets flags and runs no hooks, so the tree cannot change during the recursion. Parents land
// in `changed` before their children. The children are visited even if `o` itself did not change:
// entering an already active object again must still activate a child added to it since.
void Scene::refreshActive(SceneObject& o, bool parentActive, std::vector<SceneObject*>& changed) {
    const bool now = o.entered_ && o.activeSelf_ && parentActive;
    if (now != o.activeInHierarchy_) {
        o.activeInHierarchy_ = now;
        changed.push_back(&o);
    }
    for (const ObjectRef& r : o.children_)
        if (SceneObject* c = r.get()) refreshActive(*c, now, changed);
}

// The one gate for onEnable and onDisable. `want` is only a wish: the component goes live only if
// it is also enabled, not removed, and on an entered object that is active in the hierarchy. A
// call that changes nothing returns early, so repeated calls do not repeat the hooks.
void Scene::setLive(Component& c, bool want) {
    want = want && c.enabled_ && !c.removed_ && c.object_->activeInHierarchy_ && c.object_->entered_;
    if (c.live_ == want) return;
    // Both flags are set before the hook, so a nested call from inside it sees the new state. A
    // component not yet started is live but not runnable.
    c.live_ = want;
    c.runnable_ = want && c.started_;
    if (want) {
        c.onEnable();
        // live_ is tested again because onEnable may have switched its own component off;
        // pendingStart_ prevents a second entry when it is toggled before its start has run.
        if (!c.started_ && !c.pendingStart_ && c.live_) {
            c.pendingStart_ = true;
            pendingStart_.push_back(&c);
        }
    } else {
        c.onDisable();
    }
}

void Scene::onComponentAttached(Component& c) {
    indexComponent(c);
    SceneObject& o = *c.object_;
    // For an object not yet entered, enter adds the component to the hook lists later.
    if (!o.entered_) return;
    addHookLists(c, frameList_, afterFrameList_, physicsList_, guiList_);
    if (o.activeInHierarchy_) {
        // Set before the hook. When a creation hook attaches this component, the loop in
        // applyActivation reaches it afterwards and must not create it a second time.
        c.created_ = true;
        c.onCreate();
        setLive(c, true);
    }
}

// Disabling a component leaves its timed sequences running; deactivating its object, in
// applyActivation, ends them.
void Scene::onEnabledChanged(Component& c) {
    if (!c.object_->entered_) return;
    setLive(c, c.enabled_);
}

void Scene::onActiveChanged(SceneObject& o) {
    if (!o.entered_) return;
    applyActivation(o);
}

void Scene::applyActivation(SceneObject& o) {
    std::vector<SceneObject*> changed;
    const SceneObject* p = o.parent();
    // A root counts as having an active parent. All flags in the subtree are settled before the
    // first hook runs.
    refreshActive(o, p ? p->activeInHierarchy_ : true, changed);
    // refreshActive gathered the objects whose state changed; run their hooks in scene order.
    for (SceneObject* x : changed) {
        // Read afresh for each object, because a hook of an earlier one may have switched this one
        // on or off; setLive then ignores whatever a nested call has already done.
        if (x->activeInHierarchy_) {
            if (!x->created_) {
                x->created_ = true;
                // Index loop: a creation hook may add components to its own object.
                for (std::size_t i = 0; i < x->components_.size(); ++i) {
                    Component& c = *x->components_[i];
                    if (!c.created_ && !c.removed_) {
                        c.created_ = true;
                        c.onCreate();
                    }
                }
            }
            // Runs after the creation loop, so onEnable finds the object's other components
            // created. A component attached by a creation hook is the exception:
            // onComponentAttached has already made it live.
            for (std::size_t i = 0; i < x->components_.size(); ++i) setLive(*x->components_[i], true);
        } else {
            for (std::size_t i = 0; i < x->components_.size(); ++i) {
                Component& c = *x->components_[i];
                setLive(c, false);
                // Deactivating an object ends the timed sequences of its components.
                sequences_.stopAll(&c);
            }
        }
    }
}

void Scene::onParentChanged(SceneObject& o, SceneObject* oldParent) {
    const ObjectRef r = o.ref();
    // Runs after the parent has changed: a former root leaves the roots, and an object now without
    // a parent goes to their end. Activity is then worked out again, since the new parent may be
    // inactive where the old one was not.
    if (!oldParent) roots_.erase(std::remove(roots_.begin(), roots_.end(), r), roots_.end());
    if (!o.parent()) roots_.push_back(r);
    onActiveChanged(o);
}

void Scene::onTagChanged(SceneObject& o, const std::string& oldTag) {
    // The object already carries its new tag, so its old bucket can only be found through oldTag.
    // Its serial is unchanged, which decides its place in the new bucket.
    unindexNow(tags_, oldTag, o);
    indexObject(tags_, o.tag_, o);
}

void Scene::onNameChanged(SceneObject& o, const std::string& oldName) {
    unindexNow(names_, oldName, o);
    indexObject(names_, o.name_, o);
}

void Scene::onWatchedMoved(SceneObject& o) { physics_->objectMoved(o); }

// --- searches ----------------------------------------------------------------

SceneObject* Scene::findWithTag(std::string_view tag) const {
    // Gives the oldest active object with the tag. An object passed to destroy still counts until
    // performRemoval clears its active flag at the end of the frame.
    auto it = tags_.find(tag);
    if (it == tags_.end()) return nullptr;
    for (SceneObject* o : it->second.items)
        if (o->activeInHierarchy_) return o;
    return nullptr;
}

std::vector<SceneObject*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    auto it = tags_.find(tag);
    if (it == tags_.end()) return out;
    for (SceneObject* o : it->second.items)
        if (o->activeInHierarchy_) out.push_back(o);
    return out;
}

// Unlike findAllWithTag, includes inactive objects and leaves out those waiting to be destroyed.
std::vector<SceneObject*> Scene::taggedObjects(std::string_view tag) const {
    std::vector<SceneObject*> out;
    auto it = tags_.find(tag);
    if (it == tags_.end()) return out;
    for (SceneObject* o : it->second.items)
        if (!o->destroyPending_) out.push_back(o);
    return out;
}

// Splits at the first slash after any leading ones: "/A/B/C" gives head "A" and rest "B/C". If
// several roots share the name, each is tried in order of creation until one contains the rest.
SceneObject* Scene::findByPath(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Roots named `head`, from the name index (objects of that name that have no parent).
    auto it = names_.find(head);
    if (it == names_.end()) return nullptr;
    for (SceneObject* o : it->second.items) {
        if (o->destroyPending_ || o->parent()) continue;
        if (SceneObject* hit = o->find(rest)) return hit;
    }
    return nullptr;
}

SceneObject* Scene::findByName(std::string_view name) const {
    auto it = names_.find(name);
    if (it == names_.end()) return nullptr;
    for (SceneObject* o : it->second.items)
        if (!o->destroyPending_) return o;
    return nullptr;
}

SceneObject* Scene::findActive(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        // For a path, only the first match is considered; for a plain name, the loop below passes
        // over inactive objects and goes on to the next.
        SceneObject* o = findByPath(nameOrPath);
        return o && o->activeInHierarchy_ ? o : nullptr;
    }
    auto it = names_.find(nameOrPath);
    if (it == names_.end()) return nullptr;
    for (SceneObject* o : it->second.items)
        if (o->activeInHierarchy_ && !o->destroyPending_) return o;
    return nullptr;
}

// --- the frame ---------------------------------------------------------------

void Scene::runPendingStarts() {
    std::vector<Component*> pending;
    // Swapped out, so a component that goes live during an onStart is queued for the next call
    // rather than started in this one.
    pending.swap(pendingStart_);
    for (Component* c : pending) {
        // Cleared before the tests, so that setLive can queue the component again if it is skipped
        // here for not being live.
        c->pendingStart_ = false;
        if (c->removed_ || c->started_) continue;
        if (!c->live_) continue;  // put back on the list when it is enabled again
        c->started_ = true;
        c->runnable_ = c->live_;
        c->onStart();
    }
}

void Scene::runPhysicsHooks() {
    // By index with the size read each time, as in the three run functions below: a hook may enter
    // new objects, which appends to the list and may move its storage. A component added this way
    // is reached in the same pass, but is not runnable before its onStart.
    for (std::size_t i = 0; i < physicsList_.size(); ++i) {
        Component* c = physicsList_[i];
        if (c->runnable_) c->onPhysicsStep();
    }
}

void Scene::runFrameHooks() {
    for (std::size_t i = 0; i < frameList_.size(); ++i) {
        Component* c = frameList_[i];
        if (c->runnable_) c->onFrame();
    }
}

void Scene::runAfterFrameHooks() {
    for (std::size_t i = 0; i < afterFrameList_.size(); ++i) {
        Component* c = afterFrameList_[i];
        if (c->runnable_) c->onAfterFrame();
    }
}

void Scene::runGuiHooks() {
    for (std::size_t i = 0; i < guiList_.size(); ++i) {
        Component* c = guiList_[i];
        if (c->runnable_) c->onGui();
    }
}

void Scene::resumeSequences(std::uint64_t frame, double scaledClock, double realClock) {
    sequences_.resume(frame, scaledClock, realClock);
}

// --- removal -----------------------------------------------------------------

void Scene::destroy(SceneObject& object, float delaySeconds) {
    // Asking twice has no further effect. A delayed request does not mark the object, which stays
    // in use until the time is up; the stored handle reads null if it is destroyed sooner.
    if (object.destroyPending_ || tornDown_) return;
    if (delaySeconds > 0) {
        delayed_.push_back({object.ref(), delaySeconds});
        return;
    }
    object.destroyPending_ = true;
    removeQueue_.push_back(object.ref());
}

void Scene::removeComponentLater(Component& c) {
    if (c.removed_) return;
    componentRemoveQueue_.push_back(&c);
    // Stops running at once, its timed sequences and pending calls too; freed
    // at the end of the frame.
    setLive(c, false);
    sequences_.stopAll(&c);
    // Also tells performRemoval to leave out onDestroy, which endOfFrame calls from the queue;
    // otherwise the hook would run twice if the object goes in the same frame.
    c.removed_ = true;
    markRemoved(c);
}

void Scene::performRemoval(SceneObject& o) {
    std::vector<SceneObject*> subtree;
    collectDfs(o, subtree);
    // The whole subtree is switched off before the first onDestroy, so no destroy hook meets a
    // component of it that is still live. The loops go by index because hooks may attach
    // components.
    for (SceneObject* x : subtree) {
        x->destroyPending_ = true;
        for (std::size_t i = 0; i < x->components_.size(); ++i) setLive(*x->components_[i], false);
    }
    for (SceneObject* x : subtree) {
        for (std::size_t i = 0; i < x->components_.size(); ++i) {
            Component& c = *x->components_[i];
            sequences_.stopAll(&c);
            // A component that was never created gets no onDestroy. If this object was already
            // removed as part of its parent's subtree, removed_ is set and the hook is not
            // repeated.
            if (c.created_ && !c.removed_) c.onDestroy();
            c.removed_ = true;
            markRemoved(c);
        }
        x->activeInHierarchy_ = false;
        markRemoved(*x);
    }
    // The root of the removed subtree leaves its parent (or the roots) in one
    // pass per parent after this round: see detachRemoved.
    if (SceneObject* p = o.parent()) {
        // A parent that is going as well needs no tidying of its child list.
        if (!p->destroyPending_) detachFrom_.push_back(p->ref());
    } else {
        rootsDirty_ = true;
    }
    listsDirty_ = true;
}

void Scene::detachRemoved() {
    auto gone = [](const ObjectRef& r) {
        const SceneObject* o = r.get();
        return !o || o->destroyPending_;
    };
    if (rootsDirty_) std::erase_if(roots_, gone);
    rootsDirty_ = false;
    // Sorting brings equal handles together for unique: if 500 children of one parent were
    // removed, its child list is still swept only once.
    std::sort(detachFrom_.begin(), detachFrom_.end(), [](const ObjectRef& a, const ObjectRef& b) {
        return a.index() != b.index() ? a.index() < b.index() : a.generation() < b.generation();
    });
    detachFrom_.erase(std::unique(detachFrom_.begin(), detachFrom_.end()), detachFrom_.end());
    for (const ObjectRef& r : detachFrom_)
        if (SceneObject* p = r.get()) std::erase_if(p->children_, gone);
    detachFrom_.clear();
}

void Scene::compactLists() {
    auto gone = [](const Component* c) { return c->removed_; };
    for (auto* list : {&frameList_, &afterFrameList_, &physicsList_, &guiList_, &pendingStart_})
        std::erase_if(*list, gone);
}

void Scene::endOfFrame(float scaledDt) {
    if (!delayed_.empty()) {
        std::vector<ObjectRef> due;
        std::erase_if(delayed_, [&](Delayed& d) {
            // Counts scaled time, so a step of 0 leaves the delays standing. With steps of 0.02, a
            // delay of 0.05 runs out in the third frame, and the object is removed within this
            // same call.
            d.remaining -= scaledDt;
            if (d.remaining > 0) return false;
            due.push_back(d.object);
            return true;
        });
        for (const ObjectRef& r : due)
            if (SceneObject* o = r.get()) destroy(*o);
    }
    if (removeQueue_.empty() && componentRemoveQueue_.empty()) return;
    std::vector<ObjectRef> freed;
    std::vector<Component*> removedComponents;
    // onDestroy hooks may remove more: loop until nothing is queued.
    while (!removeQueue_.empty() || !componentRemoveQueue_.empty()) {
        std::vector<Component*> comps;
        comps.swap(componentRemoveQueue_);
        for (Component* c : comps) {
            sequences_.stopAll(c);
            if (c->created_) c->onDestroy();
            listsDirty_ = true;
        }
        removedComponents.insert(removedComponents.end(), comps.begin(), comps.end());
        std::vector<ObjectRef> queue;
        // Swapped out, since onDestroy hooks may queue more while this batch is walked; the outer
        // loop picks those up.
        queue.swap(removeQueue_);
        for (const ObjectRef& r : queue) {
            SceneObject* o = r.get();
            if (!o) continue;
            performRemoval(*o);
            collectDfsRefs(*o, freed);
        }
        detachRemoved();
    }
    // Both sweeps read flags through raw pointers, so they must come before anything is freed
    // below.
    compactLists();
    compactIndexes();
    listsDirty_ = false;
    // Components removed on their own leave their objects (and are freed);
    // one pass per object however many it loses.
    for (Component* c : removedComponents) {
        SceneObject* o = c->object_;
        if (o->destroyPending_) continue;  // freed with its object below
        std::erase_if(o->components_, [](const auto& p) { return p->removed_; });
    }
    for (const ObjectRef& r : freed) ObjectPool::instance().release(r);
}

// --- unload ------------------------------------------------------------------

void Scene::tearDownRound(std::vector<ObjectRef>& doomed) {
    std::vector<ObjectRef> roots;
    // Leaves roots_ empty while the hooks run, so whatever it holds afterwards was made by them
    // and gets the next round.
    roots.swap(roots_);
    removeQueue_.clear();  // everything goes: no need to queue parts of it
    std::vector<Component*> comps;
    comps.swap(componentRemoveQueue_);
    for (Component* c : comps)
        if (c->created_) c->onDestroy();  // removed on its own before the unload
    std::vector<SceneObject*> subtree;
    for (const ObjectRef& r : roots)
        if (SceneObject* o = r.get()) collectDfs(*o, subtree);
    for (SceneObject* x : subtree) {
        x->destroyPending_ = true;
        for (std::size_t i = 0; i < x->components_.size(); ++i) setLive(*x->components_[i], false);
    }
    // One stop for all sequences, after every component is off and before the first onDestroy of
    // the subtree. The indexes are not marked here, as tearDown clears them whole.
    sequences_.stopEverything();
    for (SceneObject* x : subtree) {
        for (std::size_t i = 0; i < x->components_.size(); ++i) {
            Component& c = *x->components_[i];
            if (c.created_ && !c.removed_) c.onDestroy();
            c.removed_ = true;
        }
        x->activeInHierarchy_ = false;
    }
    // Walked again after the hooks: children they added are freed as well.
    for (const ObjectRef& r : roots)
        if (SceneObject* o = r.get()) collectDfsRefs(*o, doomed);
}

void Scene::tearDown() {
    if (tornDown_) return;
    delayed_.clear();
    // The physics and navigation worlds go as a whole, not body by body.
    physics_->clear();
    navigation_->clear();
    std::vector<ObjectRef> doomed;
    // Hooks may create objects or remove components: repeat until nothing is
    // left, a bounded number of times (a component that makes a new object
    // whenever one is destroyed must not keep the unload going for ever).
    constexpr int kRoundsWithHooks = 8;
    // If every round's hooks create another root, the eighth round is the last to run hooks, and
    // what it leaves behind is freed without any.
    for (int round = 0; round < kRoundsWithHooks && (!roots_.empty() || !componentRemoveQueue_.empty()); ++round)
        tearDownRound(doomed);
    // Set only after the rounds: from here on enter and destroy do nothing, while objects made by
    // hooks during the rounds could still be entered.
    tornDown_ = true;
    // What the last hooks made is freed without hooks of its own.
    for (const ObjectRef& r : roots_)
        if (const SceneObject* o = r.get()) collectDfsRefs(*o, doomed);
    roots_.clear();
    componentRemoveQueue_.clear();
    sequences_.stopEverything();
    removeQueue_.clear();
    tags_.clear();
    names_.clear();
    classes_.clear();
    dirtyObjectBuckets_.clear();
    dirtyComponentBuckets_.clear();
    detachFrom_.clear();
    for (auto* list : {&frameList_, &afterFrameList_, &physicsList_, &guiList_, &pendingStart_}) list->clear();
    // Handles read null from now on; the memory stays until this Scene goes,
    // for code of these objects may still be running (a button whose
    // operation loaded another scene).
    graveyard_.reserve(graveyard_.size() + doomed.size());
    // take returns null for a handle listed twice, so each object is stored once. The list grows
    // during the last loop, which goes by index and so reaches grandchildren too; growth moves
    // only the owning pointers, not the objects whose child lists are being read.
    for (const ObjectRef& r : doomed)
        if (std::unique_ptr<SceneObject> o = ObjectPool::instance().take(r)) graveyard_.push_back(std::move(o));
    // A child a late hook gave an object already taken is taken too.
    for (std::size_t i = 0; i < graveyard_.size(); ++i)
        for (const ObjectRef& r : graveyard_[i]->children_)
            if (std::unique_ptr<SceneObject> o = ObjectPool::instance().take(r)) graveyard_.push_back(std::move(o));
}

}  // namespace hc
