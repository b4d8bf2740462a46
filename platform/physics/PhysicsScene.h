#pragma once
// The physics of one scene: the colliders, bodies and character controllers
// of its objects on a PhysicsWorld, stepped at a fixed 0.02 s. Contacts and
// trigger entries are buffered during the step and handed to the components
// of both objects after it.
//
// Before each step the world takes the poses of objects the game moved:
// moving bodies (kinematic, dynamic) and characters are compared by their
// object's transform version; static bodies are not visited at all unless
// their object reports a move.
//
// The contact normal each side receives points from the other collider
// towards its own (the two sides get opposite normals).
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/ObjectRef.h"

namespace hc {

class Scene;
class SceneObject;
class Component;
class Collider;
class PhysicsBody;
class CharacterController;
class PhysicsWorld;
template <class Tag>
struct PhysicsHandle;
using BodyId = PhysicsHandle<struct BodyTag>;
struct ControllerHit;
enum class Motion;

struct RayHit {
    ObjectRef object;               // object of the collider hit
    Component* collider = nullptr;  // the collider component hit (valid this frame)
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
};

class PhysicsScene {
public:
    explicit PhysicsScene(Scene& scene);
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    // One fixed step of `dt` seconds, then the buffered callbacks.
    void step(float dt);
    // Nearest collider hit along a ray (`direction` need not be unit length).
    [[nodiscard]] std::optional<RayHit> raycast(const Vec3& origin, const Vec3& direction,
                                                float maxDistance = std::numeric_limits<float>::infinity()) const;
    // Whether raycast() with the same ray could hit a collider on an object `wanted`
    // accepts: false means the nearest hit is on none of them. Cheaper than the
    // raycast: `wanted` is asked only of the colliders the ray comes near.
    [[nodiscard]] bool raycastMayHit(const Vec3& origin, const Vec3& direction, float maxDistance,
                                     const std::function<bool(const SceneObject&)>& wanted) const;
    // Every collider hit along a ray, nearest first.
    [[nodiscard]] std::vector<RayHit> raycastAll(const Vec3& origin, const Vec3& direction,
                                                 float maxDistance = std::numeric_limits<float>::infinity()) const;
    // Reports a contact between the colliders of `a` and `b` to both, as a step would.
    void simulateContact(SceneObject& a, SceneObject& b, bool begin);
    // `a` enters the trigger collider of `b` (both are told).
    void simulateTrigger(SceneObject& a, SceneObject& b);
    // The character controller of `a` touches the collider of `b`.
    void simulateControllerHit(SceneObject& a, SceneObject& b);

    // --- used by the physics components ------------------------------------
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    // Re-reads motion (static, kinematic, dynamic) and mass from the object's PhysicsBody.
    void refreshBody(Collider& c);
    // The body of `object`'s collider (0 when none); for PhysicsBody calls.
    [[nodiscard]] Collider* colliderOf(const SceneObject& object) const;
    [[nodiscard]] PhysicsWorld& world() { return *world_; }
    [[nodiscard]] BodyId bodyIdOf(const Collider& c) const;
    void addCharacter(CharacterController& c);
    void removeCharacter(CharacterController& c);
    // Moves the character; returns the touches dispatched. Updates grounded and position.
    void moveCharacter(CharacterController& c, const Vec3& delta);
    // The object of a static body was moved (or one of its ancestors was).
    void objectMoved(SceneObject& object);
    // Drops every body and character at once (scene unload).
    void clear();
    // True (and logged once per component and kind of value) when `value`, given
    // for `c` as `what`, is not finite: the physics ignores it rather than fail.
    bool refuseNonFinite(const Component& c, const char* what, const Vec3& value);
    bool refuseNonFinite(const Component& c, const char* what, const Quat& value);
    // Static bodies whose objects moved since the last step (for tests and benchmarks).
    [[nodiscard]] std::size_t staticMovesPending() const { return movedStatics_.size(); }

private:
    struct BodyEntry;
    struct CharEntry;
    void dispatchContact(std::uint64_t a, std::uint64_t b, bool begin, bool trigger, const Vec3& point,
                         const Vec3& normal, float speed);
    void syncFromObjects();
    void syncToObjects();
    void syncBody(BodyEntry& e);
    // Keeps `e` on the moving list and its object watched as its motion requires.
    void track(BodyEntry& e, Motion motion);
    void untrack(BodyEntry& e);
    [[nodiscard]] Component* componentOfKey(std::uint64_t key) const;

    Scene& scene_;
    std::unique_ptr<PhysicsWorld> world_;
    std::unordered_map<std::uint64_t, std::unique_ptr<BodyEntry>> bodies_;
    std::unordered_map<std::uint64_t, std::unique_ptr<CharEntry>> chars_;
    std::vector<BodyEntry*> moving_;                           // kinematic and dynamic bodies
    std::vector<ObjectRef> movedStatics_;                      // objects of static bodies moved since the last step
    std::set<std::pair<std::uint64_t, std::string>> refused_;  // (component id, what) logged already
};

}  // namespace hc
