#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/ClassRegistry.h"
#include "platform/navigation/NavigationScene.h"
#include "platform/core/ObjectPool.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace hc {

Scene::Scene(World* world, std::string name, int buildIndex, bool live)
    : world_(world), name_(std::move(name)), buildIndex_(buildIndex), live_(live),
      physics_(std::make_unique<PhysicsScene>(*this)), navigation_(std::make_unique<NavigationScene>(*this)) {}

Scene::~Scene() {
    // Objects still here are freed without hooks (tearDown runs them on unload).
    for (SceneObject* o : allObjects()) ObjectPool::instance().release(o->ref());
    roots_.clear();
}

SceneObject& Scene::createObject(std::string name, SceneObject* parent) {
    ObjectRef ref = ObjectPool::instance().adopt(std::make_unique<SceneObject>(std::move(name), this));
    SceneObject& o = *ref.get();
    o.serial_ = nextSerial_++;
    if (parent) {
        o.parent_ = parent->ref();
        parent->children_.push_back(ref);
    } else {
        roots_.push_back(ref);
    }
    indexTag(o);
    return o;
}

void Scene::collectDfs(const SceneObject& o, std::vector<SceneObject*>& out) const {
    out.push_back(const_cast<SceneObject*>(&o));
    for (const ObjectRef& r : o.children_)
        if (SceneObject* c = r.get()) collectDfs(*c, out);
}

std::vector<SceneObject*> Scene::allObjects() const {
    std::vector<SceneObject*> out;
    for (const ObjectRef& r : roots_)
        if (SceneObject* o = r.get()) collectDfs(*o, out);
    return out;
}

static void addHookLists(Component& c, std::vector<Component*>& frame, std::vector<Component*>& after,
                         std::vector<Component*>& physics, std::vector<Component*>& gui) {
    if (c.classInfo().hooks & HookFrame) frame.push_back(&c);
    if (c.classInfo().hooks & HookAfterFrame) after.push_back(&c);
    if (c.classInfo().hooks & HookPhysics) physics.push_back(&c);
    if (c.classInfo().hooks & HookGui) gui.push_back(&c);
}

void Scene::enter(SceneObject& root) {
    if (!live_) return;
    std::vector<SceneObject*> subtree;
    collectDfs(root, subtree);
    for (SceneObject* o : subtree) {
        if (o->entered_) continue;
        o->entered_ = true;
        for (const auto& c : o->components_) addHookLists(*c, frameList_, afterFrameList_, physicsList_, guiList_);
    }
    applyActivation(root);
}

void Scene::enterAll() {
    const std::vector<ObjectRef> roots = roots_;
    for (const ObjectRef& r : roots)
        if (SceneObject* o = r.get()) enter(*o);
}

void Scene::refreshActive(SceneObject& o, bool parentActive, std::vector<SceneObject*>& changed) {
    const bool now = o.entered_ && o.activeSelf_ && parentActive;
    if (now != o.activeInHierarchy_) {
        o.activeInHierarchy_ = now;
        changed.push_back(&o);
    }
    for (const ObjectRef& r : o.children_)
        if (SceneObject* c = r.get()) refreshActive(*c, now, changed);
}

void Scene::setLive(Component& c, bool want) {
    want = want && c.enabled_ && !c.removed_ && c.object_->activeInHierarchy_ && c.object_->entered_;
    if (c.live_ == want) return;
    c.live_ = want;
    c.runnable_ = want && c.started_;
    if (want) {
        c.onEnable();
        if (!c.started_ && !c.pendingStart_ && c.live_) {
            c.pendingStart_ = true;
            pendingStart_.push_back(&c);
        }
    } else {
        c.onDisable();
    }
}

void Scene::onComponentAttached(Component& c) {
    SceneObject& o = *c.object_;
    if (!o.entered_) return;
    addHookLists(c, frameList_, afterFrameList_, physicsList_, guiList_);
    if (o.activeInHierarchy_) {
        c.created_ = true;
        c.onCreate();
        setLive(c, true);
    }
}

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
    refreshActive(o, p ? p->activeInHierarchy_ : true, changed);
    // refreshActive gathered the objects whose state changed; run their hooks in scene order.
    for (SceneObject* x : changed) {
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
    if (!oldParent) roots_.erase(std::remove(roots_.begin(), roots_.end(), r), roots_.end());
    if (!o.parent()) roots_.push_back(r);
    onActiveChanged(o);
}

void Scene::indexTag(SceneObject& o) {
    auto& bucket = tags_[o.tag_];
    auto it = std::upper_bound(bucket.begin(), bucket.end(), o.serial_,
                               [](std::uint64_t s, const SceneObject* x) { return s < x->serial_; });
    bucket.insert(it, &o);
}

void Scene::unindexTag(SceneObject& o, const std::string& tag) {
    auto it = tags_.find(tag);
    if (it == tags_.end()) return;
    auto& bucket = it->second;
    bucket.erase(std::remove(bucket.begin(), bucket.end(), &o), bucket.end());
}

void Scene::onTagChanged(SceneObject& o, const std::string& oldTag) {
    unindexTag(o, oldTag);
    indexTag(o);
}

SceneObject* Scene::findWithTag(std::string_view tag) const {
    auto it = tags_.find(std::string(tag));
    if (it == tags_.end()) return nullptr;
    for (SceneObject* o : it->second)
        if (o->activeInHierarchy_) return o;
    return nullptr;
}

std::vector<SceneObject*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    auto it = tags_.find(std::string(tag));
    if (it == tags_.end()) return out;
    for (SceneObject* o : it->second)
        if (o->activeInHierarchy_) out.push_back(o);
    return out;
}

SceneObject* Scene::findByPath(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (const ObjectRef& r : roots_) {
        SceneObject* o = r.get();
        if (!o || o->destroyPending_ || o->name_ != head) continue;
        if (SceneObject* hit = o->find(rest)) return hit;
    }
    return nullptr;
}

SceneObject* Scene::findByName(std::string_view name) const {
    for (SceneObject* o : allObjects())
        if (o->name_ == name && !o->destroyPending_) return o;
    return nullptr;
}

SceneObject* Scene::findActive(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        SceneObject* o = findByPath(nameOrPath);
        return o && o->activeInHierarchy_ ? o : nullptr;
    }
    for (SceneObject* o : allObjects())
        if (o->name_ == nameOrPath && o->activeInHierarchy_ && !o->destroyPending_) return o;
    return nullptr;
}

// --- the frame ---------------------------------------------------------------

void Scene::runPendingStarts() {
    std::vector<Component*> pending;
    pending.swap(pendingStart_);
    for (Component* c : pending) {
        c->pendingStart_ = false;
        if (c->removed_ || c->started_) continue;
        if (!c->live_) continue;  // put back on the list when it is enabled again
        c->started_ = true;
        c->runnable_ = c->live_;
        c->onStart();
    }
}

void Scene::runPhysicsHooks() {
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

void Scene::destroy(SceneObject& object, float delaySeconds) {
    if (object.destroyPending_) return;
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
    // Stops running at once; freed at the end of the frame.
    setLive(c, false);
    c.removed_ = true;
}

void Scene::performRemoval(SceneObject& o) {
    std::vector<SceneObject*> subtree;
    collectDfs(o, subtree);
    for (SceneObject* x : subtree) {
        x->destroyPending_ = true;
        for (std::size_t i = 0; i < x->components_.size(); ++i) setLive(*x->components_[i], false);
    }
    for (SceneObject* x : subtree) {
        for (std::size_t i = 0; i < x->components_.size(); ++i) {
            Component& c = *x->components_[i];
            sequences_.stopAll(&c);
            if (c.created_ && !c.removed_) c.onDestroy();
            c.removed_ = true;
        }
        x->activeInHierarchy_ = false;
        unindexTag(*x, x->tag_);
    }
    // Detach the root of the removed subtree.
    const ObjectRef r = o.ref();
    if (SceneObject* p = o.parent()) {
        auto& ch = p->children_;
        ch.erase(std::remove(ch.begin(), ch.end(), r), ch.end());
    } else {
        roots_.erase(std::remove(roots_.begin(), roots_.end(), r), roots_.end());
    }
    listsDirty_ = true;
}

void Scene::compactLists() {
    auto gone = [](const Component* c) { return c->removed_; };
    for (auto* list : {&frameList_, &afterFrameList_, &physicsList_, &guiList_, &pendingStart_})
        list->erase(std::remove_if(list->begin(), list->end(), gone), list->end());
}

void Scene::endOfFrame(float scaledDt) {
    for (std::size_t i = 0; i < delayed_.size();) {
        delayed_[i].remaining -= scaledDt;
        if (delayed_[i].remaining <= 0) {
            if (SceneObject* o = delayed_[i].object.get()) destroy(*o);
            delayed_.erase(delayed_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    if (removeQueue_.empty() && componentRemoveQueue_.empty()) return;
    std::vector<ObjectRef> freed;
    // onDestroy hooks may remove more: loop until nothing is queued.
    while (!removeQueue_.empty() || !componentRemoveQueue_.empty()) {
        std::vector<Component*> comps;
        comps.swap(componentRemoveQueue_);
        for (Component* c : comps) {
            sequences_.stopAll(c);
            if (c->created_) c->onDestroy();
            listsDirty_ = true;
        }
        for (Component* c : comps) {
            auto& v = c->object_->components_;
            compactLists();
            v.erase(std::remove_if(v.begin(), v.end(), [c](const auto& p) { return p.get() == c; }), v.end());
        }
        std::vector<ObjectRef> queue;
        queue.swap(removeQueue_);
        for (const ObjectRef& r : queue) {
            SceneObject* o = r.get();
            if (!o) continue;
            performRemoval(*o);
            collectDfsRefs(*o, freed);
        }
    }
    compactLists();
    listsDirty_ = false;
    for (const ObjectRef& r : freed) ObjectPool::instance().release(r);
}

void Scene::collectDfsRefs(const SceneObject& o, std::vector<ObjectRef>& out) const {
    out.push_back(o.ref());
    for (const ObjectRef& r : o.children_)
        if (const SceneObject* c = r.get()) collectDfsRefs(*c, out);
}

void Scene::tearDown() {
    const std::vector<ObjectRef> roots = roots_;
    for (const ObjectRef& r : roots)
        if (SceneObject* o = r.get()) destroy(*o);
    delayed_.clear();
    endOfFrame(0);
}

}  // namespace hc
