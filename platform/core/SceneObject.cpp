/*
 * Implements a node of the scene tree: its name and tag, its place among parent and children, its
 * transform and the components it owns. Setters change the object first and then tell the scene,
 * which keeps its indexes and runs hooks from that. Transforms are stored relative to the parent;
 * a change marks the subtree's world values dirty, and the next read works them out from the
 * nearest clean ancestor down. Component references are checked by address and id together, so a
 * stale one is recognised.
 */
#include "platform/core/SceneObject.h"

#include <algorithm>

#include "platform/core/ClassRegistry.h"
#include "platform/core/ComponentRef.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"

namespace hc {

SceneObject::SceneObject(std::string name, Scene* scene) : name_(std::move(name)), scene_(scene) {}

SceneObject::~SceneObject() = default;

// The scene is told after the new tag is in place and is handed the old one, the key under which
// it last knew this object. Setting the same tag again tells it nothing. setName follows the same
// order.
void SceneObject::setTag(std::string tag) {
    if (tag == tag_) return;
    std::string old = std::move(tag_);
    tag_ = std::move(tag);
    if (scene_) scene_->onTagChanged(*this, old);
}

void SceneObject::setName(std::string name) {
    if (name == name_) return;
    std::string old = std::move(name_);
    name_ = std::move(name);
    if (scene_) scene_->onNameChanged(*this, old);
}

std::string SceneObject::path() const {
    // Sized first and written from the end: one allocation however deep the object sits.
    std::size_t length = name_.size();
    // Each ancestor adds its name and one slash. For "door" under "arena" the length is 4 + 5 + 1
    // = 10: "door" is written at 6, `end` steps over the slash to 5, and "arena" is written at 0.
    for (const SceneObject* o = parent(); o; o = o->parent()) length += o->name_.size() + 1;
    std::string p(length, '/');
    std::size_t end = length;
    for (const SceneObject* o = this; o; o = o->parent()) {
        end -= o->name_.size();
        p.replace(end, o->name_.size(), o->name_);
        // At the root `end` is 0 and must not be lowered, as the unsigned value would wrap.
        if (end > 0) --end;
    }
    return p;
}

// Changes only the object's own flag. Whether it is active in the hierarchy also depends on its
// ancestors, and the scene works that out and runs the hooks.
void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (scene_) scene_->onActiveChanged(*this);
}

SceneObject* SceneObject::child(std::size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }

// Walks down one name per step, inactive children included. Empty parts are skipped, so "a//b"
// equals "a/b" and an empty path gives this object itself. Among children with the same name the
// first in order wins, without backtracking: if the first "a" has no "b", "a/b" is null even when
// a second "a" has one.
SceneObject* SceneObject::find(std::string_view relativePath) const {
    const SceneObject* cur = this;
    while (!relativePath.empty()) {
        const auto slash = relativePath.find('/');
        const std::string_view part = relativePath.substr(0, slash);
        relativePath = slash == std::string_view::npos ? std::string_view{} : relativePath.substr(slash + 1);
        if (part.empty()) continue;
        const SceneObject* next = nullptr;
        for (const ObjectRef& r : cur->children_) {
            const SceneObject* ch = r.get();
            if (ch && !ch->destroyPending_ && ch->name_ == part) {
                next = ch;
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<SceneObject*>(cur);
}

void SceneObject::setParent(SceneObject* newParent, bool keepWorld) {
    if (newParent == parent()) return;
    // Under itself or one of its own descendants would make a cycle: refused.
    if (newParent && (newParent == this || newParent->isDescendantOf(*this))) return;
    // The world pose must be read before the links change, since afterwards it would be worked out
    // from the new parent.
    const Vec3 wp = position();
    const Quat wr = rotation();
    const Vec3 ws = lossyScale();
    SceneObject* old = parent();
    if (old) {
        auto& ch = old->children_;
        // Keeps the order of the remaining siblings; under the new parent the object goes last.
        ch.erase(std::remove(ch.begin(), ch.end(), self_), ch.end());
    }
    parent_ = newParent ? newParent->ref() : ObjectRef();
    if (newParent) newParent->children_.push_back(self_);
    // Needed even when the local values stay as they are, because the cached world values were
    // worked out through the old parent.
    invalidateWorld();
    if (keepWorld) {
        setPosition(wp);
        setRotation(wr);
        // Divides the parent's scale out per axis: a world scale of 6 under a parent of 2 gives a
        // local 3. Where the parent's scale is 0 no local value can restore the old one, so the
        // world value is used and the division avoided.
        const Vec3 ps = newParent ? newParent->lossyScale() : Vec3(1);
        setLocalScale(
            Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z));
    }
    // Told last, when links and transform are settled. `old` is null if the object was a root.
    if (scene_) scene_->onParentChanged(*this, old);
}

SceneObject* SceneObject::root() {
    SceneObject* o = this;
    while (SceneObject* p = o->parent()) o = p;
    return o;
}

// Starts at the parent, so an object is not its own descendant; setParent tests that case
// separately.
bool SceneObject::isDescendantOf(const SceneObject& other) const {
    for (const SceneObject* o = parent(); o; o = o->parent())
        if (o == &other) return true;
    return false;
}

// --- transform cache -----------------------------------------------------------

namespace {

// A stack of pointers that lives on the call stack until it outgrows it:
// hierarchies may be deep, but most walks are a few levels.
template <class T>
class WalkStack {
public:
    // Slots 0 to 31 are inline; the 33rd pointer, at position 32, is the first to go to `spill_`.
    void push(T* p) {
        if (size_ < kInline) inline_[size_] = p;
        else
            spill_.push_back(p);
        ++size_;
    }
    // The stack must not be empty, as `size_` would wrap. Lowering it first makes it the position
    // of the top item, which tells which of the two stores holds it.
    T* pop() {
        --size_;
        if (size_ < kInline) return inline_[size_];
        T* p = spill_.back();
        spill_.pop_back();
        return p;
    }
    [[nodiscard]] bool empty() const { return size_ == 0; }
    [[nodiscard]] std::size_t size() const { return size_; }

private:
    static constexpr std::size_t kInline = 32;
    T* inline_[kInline];
    std::vector<T*> spill_;
    std::size_t size_ = 0;
};

}  // namespace

// Keeps the rule that everything below a dirty object is dirty too. That allows both early stops
// here, so repeated moves without a read in between cost almost nothing.
void SceneObject::invalidateWorld() {
    if (worldDirty_) return;  // its subtree is dirty already
    WalkStack<SceneObject> stack;
    stack.push(this);
    while (!stack.empty()) {
        SceneObject* o = stack.pop();
        if (o->worldDirty_) continue;
        o->worldDirty_ = true;
        // Counts changes from clean to dirty, not setter calls: two moves with no read between
        // them raise it once.
        ++o->transformVersion_;
        // Runs in the middle of the walk, before this object's children have been marked.
        if (o->watchers_ != 0 && o->scene_) o->scene_->onWatchedMoved(*o);
        for (const ObjectRef& r : o->children_)
            if (SceneObject* c = r.get()) stack.push(c);
    }
}

void SceneObject::updateWorld() const {
    if (!worldDirty_) return;
    // The dirty part of the parent chain, nearest first; worked out from the top down.
    WalkStack<const SceneObject> chain;
    // Stops at the first clean ancestor, as everything above it is clean too. The topmost dirty
    // object is pushed last and so popped first, which means `p->world_` below is up to date
    // whenever it is used.
    for (const SceneObject* o = this; o && o->worldDirty_; o = o->parent()) chain.push(o);
    while (!chain.empty()) {
        const SceneObject& o = *chain.pop();
        // translate * rotate * scale, written out.
        glm::mat4 local = glm::mat4_cast(o.localRotation_);
        // Scaling the three axis columns equals multiplying by a scale matrix on the right. With
        // scale (2, 1, 1), no rotation and position (5, 0, 0), the local point (1, 0, 0) lands at
        // (7, 0, 0).
        local[0] *= o.localScale_.x;
        local[1] *= o.localScale_.y;
        local[2] *= o.localScale_.z;
        local[3] = glm::vec4(o.localPosition_, 1);
        if (const SceneObject* p = o.parent()) {
            o.world_ = p->world_ * local;
            // Normalised at each level so rounding does not build up along a deep chain.
            o.worldRotation_ = glm::normalize(p->worldRotation_ * o.localRotation_);
            // A product per axis; with rotated, unevenly scaled parents it is only an
            // approximation of what the matrix does.
            o.worldScale_ = p->worldScale_ * o.localScale_;
        } else {
            o.world_ = local;
            o.worldRotation_ = o.localRotation_;
            o.worldScale_ = o.localScale_;
        }
        o.worldDirty_ = false;
        // The inverse is costly and often not needed, so it is only marked stale here and computed
        // when asked for.
        o.inverseDirty_ = true;
    }
}

const glm::mat4& SceneObject::localToWorld() const {
    updateWorld();
    return world_;
}

const glm::mat4& SceneObject::worldToLocal() const {
    // Must come first: a move sets only `worldDirty_`, and it is updateWorld that marks the
    // inverse stale.
    updateWorld();
    if (inverseDirty_) {
        worldInverse_ = glm::inverse(world_);
        inverseDirty_ = false;
    }
    return worldInverse_;
}

void SceneObject::setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    invalidateWorld();
}

void SceneObject::setLocalRotation(const Quat& q) {
    // Kept at unit length, because the matrix conversion in updateWorld gives a pure rotation only
    // for unit quaternions.
    localRotation_ = glm::normalize(q);
    invalidateWorld();
}

void SceneObject::setLocalScale(const Vec3& s) {
    localScale_ = s;
    invalidateWorld();
}

Vec3 SceneObject::position() const { return Vec3(localToWorld()[3]); }

void SceneObject::setPosition(const Vec3& world) {
    // Stored relative to the parent: with an unrotated parent at (10, 0, 0) and scale 2, world
    // (14, 0, 0) becomes local (2, 0, 0).
    if (const SceneObject* p = parent()) setLocalPosition(p->inverseTransformPoint(world));
    else
        setLocalPosition(world);
}

Quat SceneObject::rotation() const {
    updateWorld();
    return worldRotation_;
}

void SceneObject::setRotation(const Quat& world) {
    // World rotation is parent times local, so the parent's inverse on the left gives the local
    // part.
    if (const SceneObject* p = parent()) setLocalRotation(glm::inverse(p->rotation()) * world);
    else
        setLocalRotation(world);
}

Vec3 SceneObject::lossyScale() const {
    updateWorld();
    return worldScale_;
}

void SceneObject::lookAt(const Vec3& target, const Vec3& worldUp) {
    const Vec3 d = target - position();
    // Compares squared length, so a target closer than about 1e-6 units gives no usable direction
    // and the rotation stays as it is.
    if (glm::dot(d, d) < 1e-12f) return;
    setRotation(lookRotation(d, worldUp));
}

void SceneObject::translate(const Vec3& delta, Space space) {
    // In Self space the step is turned by the object's rotation but not scaled, so its length
    // stays in world units.
    const Vec3 worldDelta = space == Space::Self ? rotation() * delta : delta;
    setPosition(position() + worldDelta);
}

void SceneObject::rotate(const Vec3& degrees, Space space) {
    const Quat q = quatFromEuler(degrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self) setLocalRotation(localRotation_ * q);
    else
        setRotation(glm::normalize(q * rotation()));
}

Vec3 SceneObject::transformPoint(const Vec3& local) const { return Vec3(localToWorld() * glm::vec4(local, 1)); }

Vec3 SceneObject::inverseTransformPoint(const Vec3& world) const { return Vec3(worldToLocal() * glm::vec4(world, 1)); }

// Takes ownership. Owner, class and id are filled in before the scene is told, since it sorts and
// indexes components by them. Ids start at 1 and are not reused, which leaves 0 for "no
// component".
Component& SceneObject::attach(std::unique_ptr<Component> component, const ClassInfo& info) {
    Component& c = *component;
    c.object_ = this;
    c.info_ = &info;
    static std::uint64_t nextId = 1;
    c.id_ = nextId++;
    components_.push_back(std::move(component));
    if (scene_) scene_->onComponentAttached(c);
    return c;
}

Component* SceneObject::addByName(std::string_view className) {
    const ClassInfo* info = ClassRegistry::instance().find(className);
    if (!info) return nullptr;
    return &attach(info->create(), *info);
}

// `component` may point to freed memory, so it is only compared until a live entry with the same
// address is found. The id then tells the original from a newer component that was given the same
// address.
bool SceneObject::holds(const Component* component, std::uint64_t id) const {
    if (!component) return false;
    for (const auto& c : components_)
        if (c.get() == component) return c->id_ == id && !c->removed_;
    return false;
}

namespace detail {

void identifyComponent(const Component* c, ObjectRef& object, std::uint64_t& id) {
    object = c ? c->objectRef() : ObjectRef{};
    id = c ? c->id() : 0;
}

// The object is resolved first; only a living one can be asked whether it still holds the
// component.
bool componentAlive(const ObjectRef& object, const Component* c, std::uint64_t id) {
    const SceneObject* o = object.get();
    return o && o->holds(c, id);
}

}  // namespace detail

// Matches the exact registered name, not base classes, and returns the first in order of
// attachment. Components marked as removed are passed over.
Component* SceneObject::getByName(std::string_view className) const {
    for (const auto& c : components_)
        if (!c->removed_ && c->classInfo().name == className) return c.get();
    return nullptr;
}

void SceneObject::removeComponent(Component& component) {
    if (scene_) scene_->removeComponentLater(component);
}

void SceneObject::sendMessageUpwards(std::string_view message) {
    // Recorded once for the sender, before delivery and whether or not any component handles the
    // message.
    if (scene_ && scene_->world()) scene_->world()->recordCue(*this, message);
    for (SceneObject* o = this; o; o = o->parent()) {
        // Skips this object only; the walk goes on, so active ancestors of an inactive sender
        // still receive the message.
        if (!o->activeInHierarchy_) continue;
        // Handlers may change the component list: iterate over a snapshot.
        std::vector<Component*> snapshot;
        for (const auto& c : o->components_) snapshot.push_back(c.get());
        for (Component* c : snapshot) {
            // An earlier handler may have removed this component. Reading its flag relies on the
            // scene freeing removed components only at the end of the frame.
            if (c->removed_) continue;
            const OperationInfo* op = c->classInfo().operation(message);
            // Only operations without parameters can answer, because a message carries no
            // arguments.
            if (!op || !op->params.empty()) continue;
            std::string error;
            op->call(c, {}, error);
        }
    }
}

void setShown(SceneObject* object, bool shown) {
    if (object) object->setActive(shown);
}

void setShown(const ObjectRef& ref, bool shown) { setShown(ref.get(), shown); }

}  // namespace hc
