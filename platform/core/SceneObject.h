#pragma once
// A scene object: name, tag, activation, place in the hierarchy, transform
// and the components attached to it. Objects are owned by the ObjectPool and
// addressed through ObjectRef handles; they belong to one Scene.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/ObjectRef.h"

namespace hc {

class Component;
class Scene;
struct ClassInfo;

// A drawing hint for the window front-end: the logic never reads it.
struct VisualHint {
    enum class Shape { None, Box, Sphere, Capsule, Plane, Quad };
    Shape shape = Shape::None;
    Vec3 size{1, 1, 1};
    Color color{};
};

enum class Space { World, Self };

class SceneObject {
public:
    SceneObject(std::string name, Scene* scene);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    // --- identity -----------------------------------------------------------
    [[nodiscard]] const std::string& name() const { return name_; }
    // Renames and keeps the scene's name index up to date.
    void setName(std::string name);
    [[nodiscard]] const std::string& tag() const { return tag_; }
    // Changes the tag and keeps the scene's tag index up to date.
    void setTag(std::string tag);
    [[nodiscard]] bool compareTag(std::string_view tag) const { return tag_ == tag; }
    [[nodiscard]] ObjectRef ref() const { return self_; }
    [[nodiscard]] Scene* scene() const { return scene_; }
    // Creation order within the program; scene order for tag searches.
    [[nodiscard]] std::uint64_t serial() const { return serial_; }
    // "Root/Child/Object" from the root object.
    [[nodiscard]] std::string path() const;

    // --- activation ---------------------------------------------------------
    [[nodiscard]] bool activeSelf() const { return activeSelf_; }
    [[nodiscard]] bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activates or deactivates this object (and so its subtree). Safe during a frame.
    void setActive(bool active);
    [[nodiscard]] bool destroyed() const { return destroyPending_; }
    // Part of a running scene (hooks run), as opposed to being built or a template.
    [[nodiscard]] bool entered() const { return entered_; }

    // --- hierarchy ----------------------------------------------------------
    [[nodiscard]] SceneObject* parent() const { return parent_.get(); }
    [[nodiscard]] const std::vector<ObjectRef>& childRefs() const { return children_; }
    [[nodiscard]] std::size_t childCount() const { return children_.size(); }
    // The i-th child (0-based) or null when out of range.
    [[nodiscard]] SceneObject* child(std::size_t i) const;
    // Direct child by name, or by a relative path "a/b/c"; null when absent.
    [[nodiscard]] SceneObject* find(std::string_view relativePath) const;
    // Re-parents; keeps the world transform when `keepWorld` (null parent = root).
    void setParent(SceneObject* parent, bool keepWorld = true);
    [[nodiscard]] SceneObject* root();
    [[nodiscard]] bool isDescendantOf(const SceneObject& other) const;

    // --- transform ----------------------------------------------------------
    // The world transform is cached: it is worked out once after a change of
    // this object's local transform, of an ancestor's, or of its parent, and
    // read from the cache until the next change.
    [[nodiscard]] Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(const Vec3& p);
    [[nodiscard]] Quat localRotation() const { return localRotation_; }
    void setLocalRotation(const Quat& q);
    [[nodiscard]] Vec3 localScale() const { return localScale_; }
    void setLocalScale(const Vec3& s);
    [[nodiscard]] Vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
    void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(quatFromEuler(degrees)); }

    // World-space position, rotation and accumulated scale.
    [[nodiscard]] Vec3 position() const;
    void setPosition(const Vec3& world);
    [[nodiscard]] Quat rotation() const;
    void setRotation(const Quat& world);
    [[nodiscard]] Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    void setEulerAngles(const Vec3& degrees) { setRotation(quatFromEuler(degrees)); }
    [[nodiscard]] Vec3 lossyScale() const;

    [[nodiscard]] Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    [[nodiscard]] Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    [[nodiscard]] Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

    // Turns so that forward points at `target` (world point).
    void lookAt(const Vec3& target, const Vec3& worldUp = Vec3(0, 1, 0));
    // Moves by `delta`, in world axes or in this object's own axes.
    void translate(const Vec3& delta, Space space = Space::Self);
    // Rotates by Euler angles in degrees about world or own axes.
    void rotate(const Vec3& degrees, Space space = Space::Self);
    // Point and direction conversions between this object's space and the world.
    [[nodiscard]] Vec3 transformPoint(const Vec3& local) const;
    [[nodiscard]] Vec3 inverseTransformPoint(const Vec3& world) const;
    [[nodiscard]] Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }
    [[nodiscard]] Vec3 inverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }
    [[nodiscard]] const glm::mat4& localToWorld() const;
    [[nodiscard]] const glm::mat4& worldToLocal() const;
    // Changes each time the world transform is invalidated (local change,
    // ancestor change, reparent): equal numbers mean an unchanged transform.
    [[nodiscard]] std::uint32_t transformVersion() const { return transformVersion_; }

    // --- components ---------------------------------------------------------
    // Adds a component of class T (registered); it is created/enabled as the
    // object's state requires. Returns it; the object owns it.
    template <class T>
    T& add();
    // Adds a component by registered class name; null when the name is unknown.
    Component* addByName(std::string_view className);
    // First component that is a T (or derives from T), or null.
    template <class T>
    [[nodiscard]] T* get() const;
    // First component that is a T, or null when there is none or it is disabled.
    template <class T>
    [[nodiscard]] T* getEnabled() const;
    template <class T>
    [[nodiscard]] std::vector<T*> getAll() const;
    // First T on this object or any descendant (inactive ones too when asked).
    template <class T>
    [[nodiscard]] T* getInChildren(bool includeInactive = false) const;
    template <class T>
    [[nodiscard]] std::vector<T*> getAllInChildren(bool includeInactive = true) const;
    template <class T>
    [[nodiscard]] T* getInParent() const;
    // First component whose registered class is `className` exactly.
    [[nodiscard]] Component* getByName(std::string_view className) const;
    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Whether `component` (with program-unique `id`) is attached here and not being removed.
    [[nodiscard]] bool holds(const Component* component, std::uint64_t id) const;
    // Removes one component at the end of the frame.
    void removeComponent(Component& component);

    // --- messages -----------------------------------------------------------
    // Sends a named message to this object and its parents: every component that
    // declares a handler of that name runs it. Recorded for the `cues` query;
    // no receiver is required.
    void sendMessageUpwards(std::string_view message);

    // --- content ------------------------------------------------------------
    std::optional<VisualHint> visual;

private:
    friend class Scene;
    friend class ObjectPool;
    friend class PhysicsScene;
    Component& attach(std::unique_ptr<Component> component, const ClassInfo& info);
    // Marks the world transform of this object and its subtree as out of date.
    void invalidateWorld();
    // Brings the cached world transform up to date (parents first).
    void updateWorld() const;
    void collect(std::vector<Component*>& out, const void* typeKey, bool includeInactive,
                 bool (*matches)(const Component*)) const;

    std::string name_;
    std::string tag_ = "Untagged";
    Scene* scene_ = nullptr;
    ObjectRef self_;
    ObjectRef parent_;
    std::vector<ObjectRef> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    // World transform cache; a dirty object's whole subtree is dirty too.
    mutable glm::mat4 world_{1};
    mutable glm::mat4 worldInverse_{1};
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable Vec3 worldScale_{1, 1, 1};
    mutable bool worldDirty_ = true;
    mutable bool inverseDirty_ = true;
    std::uint32_t watchers_ = 0;  // static physics bodies that follow this object: report its moves
    bool moveReported_ = false;   // reported to the physics since its last step
    std::uint32_t transformVersion_ = 0;
    std::uint64_t serial_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool entered_ = false;  // admitted to a running scene: hooks run
    bool created_ = false;  // creation hooks of its components have run
    bool destroyPending_ = false;
};

// Activates (`shown`) or deactivates an object; nothing when there is none
// (a reference content left empty, or an object gone).
void setShown(SceneObject* object, bool shown);
void setShown(const ObjectRef& ref, bool shown);

}  // namespace hc

#include "platform/core/SceneObject.inl"
