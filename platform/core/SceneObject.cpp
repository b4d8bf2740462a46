#include "platform/core/SceneObject.h"

#include <algorithm>

#include "platform/core/ClassRegistry.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"

namespace hc {

SceneObject::SceneObject(std::string name, Scene* scene) : name_(std::move(name)), scene_(scene) {}

SceneObject::~SceneObject() = default;

void SceneObject::setTag(std::string tag) {
    if (tag == tag_) return;
    std::string old = std::move(tag_);
    tag_ = std::move(tag);
    if (scene_) scene_->onTagChanged(*this, old);
}

std::string SceneObject::path() const {
    std::string p = name_;
    for (const SceneObject* o = parent(); o; o = o->parent()) p = o->name_ + "/" + p;
    return p;
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (scene_) scene_->onActiveChanged(*this);
}

SceneObject* SceneObject::child(std::size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }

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
            if (ch && !ch->destroyPending_ && ch->name_ == part) { next = ch; break; }
        }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<SceneObject*>(cur);
}

void SceneObject::setParent(SceneObject* newParent, bool keepWorld) {
    if (newParent == parent()) return;
    if (newParent && (newParent == this || newParent->isDescendantOf(*this))) return;  // would make a cycle
    const Vec3 wp = position();
    const Quat wr = rotation();
    const Vec3 ws = lossyScale();
    SceneObject* old = parent();
    if (old) {
        auto& ch = old->children_;
        ch.erase(std::remove(ch.begin(), ch.end(), self_), ch.end());
    }
    parent_ = newParent ? newParent->ref() : ObjectRef();
    if (newParent) newParent->children_.push_back(self_);
    if (keepWorld) {
        setPosition(wp);
        setRotation(wr);
        const Vec3 ps = newParent ? newParent->lossyScale() : Vec3(1);
        localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z);
    }
    if (scene_) scene_->onParentChanged(*this, old);
}

SceneObject* SceneObject::root() {
    SceneObject* o = this;
    while (SceneObject* p = o->parent()) o = p;
    return o;
}

bool SceneObject::isDescendantOf(const SceneObject& other) const {
    for (const SceneObject* o = parent(); o; o = o->parent())
        if (o == &other) return true;
    return false;
}

glm::mat4 SceneObject::localToWorld() const {
    glm::mat4 m = glm::translate(glm::mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                  glm::scale(glm::mat4(1), localScale_);
    if (const SceneObject* p = parent()) return p->localToWorld() * m;
    return m;
}

Vec3 SceneObject::position() const {
    if (const SceneObject* p = parent()) return p->transformPoint(localPosition_);
    return localPosition_;
}

void SceneObject::setPosition(const Vec3& world) {
    if (const SceneObject* p = parent())
        localPosition_ = p->inverseTransformPoint(world);
    else
        localPosition_ = world;
}

Quat SceneObject::rotation() const {
    if (const SceneObject* p = parent()) return glm::normalize(p->rotation() * localRotation_);
    return localRotation_;
}

void SceneObject::setRotation(const Quat& world) {
    if (const SceneObject* p = parent())
        localRotation_ = glm::normalize(glm::inverse(p->rotation()) * world);
    else
        localRotation_ = glm::normalize(world);
}

Vec3 SceneObject::lossyScale() const {
    if (const SceneObject* p = parent()) return p->lossyScale() * localScale_;
    return localScale_;
}

void SceneObject::lookAt(const Vec3& target, const Vec3& worldUp) {
    const Vec3 d = target - position();
    if (glm::dot(d, d) < 1e-12f) return;
    setRotation(lookRotation(d, worldUp));
}

void SceneObject::translate(const Vec3& delta, Space space) {
    const Vec3 worldDelta = space == Space::Self ? rotation() * delta : delta;
    setPosition(position() + worldDelta);
}

void SceneObject::rotate(const Vec3& degrees, Space space) {
    const Quat q = quatFromEuler(degrees);
    if (space == Space::Self)
        localRotation_ = glm::normalize(localRotation_ * q);
    else
        setRotation(glm::normalize(q * rotation()));
}

Vec3 SceneObject::transformPoint(const Vec3& local) const {
    return Vec3(localToWorld() * glm::vec4(local, 1));
}

Vec3 SceneObject::inverseTransformPoint(const Vec3& world) const {
    return Vec3(glm::inverse(localToWorld()) * glm::vec4(world, 1));
}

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

Component* SceneObject::getByName(std::string_view className) const {
    for (const auto& c : components_)
        if (!c->removed_ && c->classInfo().name == className) return c.get();
    return nullptr;
}

void SceneObject::removeComponent(Component& component) {
    if (scene_) scene_->removeComponentLater(component);
}

void SceneObject::sendMessageUpwards(std::string_view message) {
    if (scene_ && scene_->world()) scene_->world()->recordCue(*this, message);
    for (SceneObject* o = this; o; o = o->parent()) {
        if (!o->activeInHierarchy_) continue;
        // Handlers may change the component list: iterate over a snapshot.
        std::vector<Component*> snapshot;
        for (const auto& c : o->components_) snapshot.push_back(c.get());
        for (Component* c : snapshot) {
            if (c->removed_) continue;
            const OperationInfo* op = c->classInfo().operation(message);
            if (!op || !op->params.empty()) continue;
            std::string error;
            op->call(c, {}, error);
        }
    }
}

}  // namespace hc
