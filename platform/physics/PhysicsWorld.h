#pragma once
// The rigid-body world: bodies with one collider each, a fixed-step
// simulation that buffers contact begin/end events, ray and overlap queries,
// and capsule character controllers that collide and slide by sweeps.
// It knows nothing of scene objects: every body and character carries a
// `user` value that comes back in events, hits and touches.
//
// Errors: malformed values (non-finite numbers, non-positive sizes, a zero
// ray direction, ...) throw std::invalid_argument naming the call and the fix.
// Stale or null handles are refused: setters return false, getters nullopt.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/physics/PhysicsTypes.h"

namespace hc {

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    // Neither copied nor moved: Bullet keeps pointers into it; own it by value or unique_ptr.
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // --- bodies -------------------------------------------------------------
    // Creates a body; throws std::invalid_argument when def.validate() fails.
    [[nodiscard]] BodyId create(const BodyDef& def);
    // Removes the body; contacts it had end (End events buffered now). False if stale.
    bool destroy(BodyId id);
    // True while `id` names a live body.
    [[nodiscard]] bool isValid(BodyId id) const;
    // Takes the body out of (false) or back into (true) the world; leaving ends its contacts.
    bool setEnabled(BodyId id, bool enabled);
    // Whether the body takes part in the world; nullopt if stale.
    [[nodiscard]] std::optional<bool> isEnabled(BodyId id) const;
    // The owner value given at creation; nullopt if stale.
    [[nodiscard]] std::optional<std::uint64_t> user(BodyId id) const;

    // World pose of the body origin; nullopt if stale.
    [[nodiscard]] std::optional<BodyPose> pose(BodyId id) const;
    // Teleports the body origin (m, world; rotation normalised). Velocities are kept; no push.
    bool setPose(BodyId id, glm::vec3 position, glm::quat rotation);
    // Kinematic bodies only: reach this pose by the end of the next step, pushing
    // dynamic bodies with the implied velocity. False if stale or not kinematic.
    bool moveKinematic(BodyId id, glm::vec3 position, glm::quat rotation);

    // Current motion; nullopt if stale.
    [[nodiscard]] std::optional<Motion> motion(BodyId id) const;
    // Switches motion at run time (to Dynamic: it falls; to Static: velocities zeroed).
    bool setMotion(BodyId id, Motion motion);
    // Mass in kg (> 0), used while Dynamic.
    bool setMass(BodyId id, float kilograms);
    // Turns gravity on or off for this body.
    bool setGravityEnabled(BodyId id, bool enabled);

    // Velocity of the collider's centre, m/s, world; nullopt if stale.
    [[nodiscard]] std::optional<glm::vec3> linearVelocity(BodyId id) const;
    // Angular velocity, rad/s, world axes; nullopt if stale.
    [[nodiscard]] std::optional<glm::vec3> angularVelocity(BodyId id) const;
    // Dynamic bodies only (kinematic velocity comes from their moves); m/s, world.
    bool setLinearVelocity(BodyId id, glm::vec3 velocity);
    // Dynamic bodies only; rad/s, world axes.
    bool setAngularVelocity(BodyId id, glm::vec3 velocity);
    // Dynamic bodies only: push at the collider's centre, world axes; units per ForceMode.
    bool addForce(BodyId id, glm::vec3 force, ForceMode mode = ForceMode::Force);
    // As addForce, with `force` in the body's own axes.
    bool addRelativeForce(BodyId id, glm::vec3 force, ForceMode mode = ForceMode::Force);
    // Dynamic bodies only: torque about the collider's centre, world axes; units per ForceMode.
    bool addTorque(BodyId id, glm::vec3 torque, ForceMode mode = ForceMode::Force);
    // As addTorque, with `torque` in the body's own axes.
    bool addRelativeTorque(BodyId id, glm::vec3 torque, ForceMode mode = ForceMode::Force);

    // --- simulation ---------------------------------------------------------
    // Advances exactly one step of `dt` seconds (> 0, finite; the game uses 0.02),
    // then compares touching pairs with the previous step and buffers events.
    void step(float dt);
    // Hands out the buffered contact events, oldest first, and clears the buffer.
    [[nodiscard]] std::vector<ContactEvent> takeEvents();

    // --- queries ------------------------------------------------------------
    // Nearest hit along `dir` (non-zero, normalised here) within maxDistance m (>= 0).
    // A collider containing `origin` is not hit; disabled ones never are.
    [[nodiscard]] std::optional<PhysicsRayHit> raycast(glm::vec3 origin, glm::vec3 dir, float maxDistance,
                                                       QueryTriggers triggers = QueryTriggers::Hit) const;
    // Whether raycast() with the same ray and QueryTriggers::Hit could hit a collider
    // whose user value `wanted` accepts: false means it hits none of them (a cheap test
    // that asks `wanted` only of the colliders the ray comes near).
    [[nodiscard]] bool raycastMayHit(glm::vec3 origin, glm::vec3 dir, float maxDistance,
                                     const std::function<bool(std::uint64_t)>& wanted) const;
    // Every hit along the ray (one per collider), nearest first.
    [[nodiscard]] std::vector<PhysicsRayHit> raycastAll(glm::vec3 origin, glm::vec3 dir, float maxDistance,
                                                        QueryTriggers triggers = QueryTriggers::Hit) const;
    // User values of the enabled colliders overlapping the sphere (radius m > 0), each once.
    [[nodiscard]] std::vector<std::uint64_t> overlapSphere(glm::vec3 centre, float radius,
                                                           QueryTriggers triggers = QueryTriggers::Hit) const;

    // --- character controllers ----------------------------------------------
    // Creates an upright capsule character; throws std::invalid_argument when def.validate() fails.
    [[nodiscard]] CharacterId createCharacter(const CharacterDef& def);
    // Removes the character; its contacts end. False if stale.
    bool destroy(CharacterId id);
    // True while `id` names a live character.
    [[nodiscard]] bool isValid(CharacterId id) const;
    // Collide-and-slide by `delta` m (world): slides along solids, walks up steps of at
    // most stepOffset, passes through triggers. Refused (result.refused) if stale or disabled.
    [[nodiscard]] MoveResult move(CharacterId id, glm::vec3 delta);
    // Capsule centre, m, world; nullopt if stale.
    [[nodiscard]] std::optional<glm::vec3> position(CharacterId id) const;
    // Teleports the capsule centre without sweeping; the grounded state is re-probed.
    bool setPosition(CharacterId id, glm::vec3 position);
    // Grounded state after the last move or teleport; nullopt if stale.
    [[nodiscard]] std::optional<bool> isGrounded(CharacterId id) const;
    // Takes the character's capsule out of (false) or back into (true) the world.
    bool setEnabled(CharacterId id, bool enabled);

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace hc
