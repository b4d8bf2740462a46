#pragma once
// Value types of the physics layer: collider shapes, body and character
// definitions, handles, and what steps, queries and moves report back.
// Units: metres, kilograms, seconds, radians for angular quantities, degrees
// only where a field says so. +Y is up; gravity is -9.81 m/s² on Y.
// Every body and character carries a `user` value (the owning collider's id)
// that comes back unchanged in every event, hit and touch.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace hc {

// Generation-checked handle. A destroyed body's or character's handle goes
// stale and is refused by every call; the default handle is never valid.
template <class Tag>
struct PhysicsHandle {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;  // 0 = never issued
    [[nodiscard]] bool isNull() const { return generation == 0; }
    friend bool operator==(const PhysicsHandle&, const PhysicsHandle&) = default;
};
using BodyId = PhysicsHandle<struct BodyTag>;
using CharacterId = PhysicsHandle<struct CharacterTag>;

enum class ShapeKind { Box, Sphere, Capsule };

// One collider shape in the body's local frame. Sizes are final sizes: the
// caller applies the owning object's scale, for instance with `scaled()`.
struct Shape {
    ShapeKind kind = ShapeKind::Box;
    glm::vec3 centre{0.0f};  // offset of the shape from the body origin, local axes, m
    glm::vec3 size{1.0f};    // box: full edge lengths, m (each > 0)
    float radius = 0.5f;     // sphere and capsule, m (> 0)
    float height = 2.0f;     // capsule: total height including both caps, m; below 2*radius it is a sphere
    int axis = 1;            // capsule: local axis it runs along, 0 = X, 1 = Y, 2 = Z

    // Box of full edge lengths `size` centred at `centre`.
    [[nodiscard]] static Shape box(glm::vec3 centre, glm::vec3 size);
    // Sphere of `radius` centred at `centre`.
    [[nodiscard]] static Shape sphere(glm::vec3 centre, float radius);
    // Capsule of `radius` and total `height` along local `axis` (0..2), centred at `centre`.
    [[nodiscard]] static Shape capsule(glm::vec3 centre, float radius, float height, int axis = 1);
    // This shape under an object scale: centre and box size scale per axis (by
    // magnitude); a sphere radius by the largest axis; a capsule height by its
    // axis and its radius by the larger of the other two.
    [[nodiscard]] Shape scaled(glm::vec3 scale) const;
};

// How a body moves.
enum class Motion {
    Static,     // never moves by itself; moved only by setPose
    Kinematic,  // moved by the game (setPose / moveKinematic); pushes dynamic bodies, is not pushed
    Dynamic,    // simulated: gravity, forces, collisions
};

// How addForce / addTorque values are interpreted. Continuous modes act over
// the next step only and are then cleared.
enum class ForceMode {
    Force,           // force N (torque N·m), integrated over the next step: dv = F/m * dt
    Acceleration,    // m/s² (rad/s²) over the next step, mass ignored: dv = a * dt
    Impulse,         // N·s (N·m·s), applied now: dv = J/m
    VelocityChange,  // m/s (rad/s), applied now, mass ignored: dv = value
};

// Whether queries see trigger colliders.
enum class QueryTriggers { Hit, Ignore };

// Everything needed to create a body.
struct BodyDef {
    Shape shape;
    glm::vec3 position{0.0f};                    // body origin, world, m
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // world orientation (normalised on use)
    Motion motion = Motion::Static;
    float mass = 1.0f;             // kg, used while Dynamic (> 0)
    bool trigger = false;          // no collision response; still reports overlaps and is hit by rays
    bool gravity = true;           // false: gravity does not act on this body
    bool enabled = true;           // false: created outside the world (no collisions, no ray hits)
    float friction = 0.5f;         // Coulomb coefficient (>= 0)
    float restitution = 0.0f;      // bounciness 0..1
    float linearDamping = 0.0f;    // fraction of linear velocity lost per second, 0..1
    float angularDamping = 0.05f;  // fraction of angular velocity lost per second, 0..1
    std::uint64_t user = 0;        // handed back in events and hits

    // Empty when usable, otherwise what is wrong and how to fix it.
    [[nodiscard]] std::string validate() const;
};

// Position and orientation of a body origin in the world.
struct BodyPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// Contact start or end between two colliders, buffered by step() and handed
// out by takeEvents(). Pairs of two static/kinematic solids are not reported.
struct ContactEvent {
    enum class Kind { Begin, End };
    Kind kind = Kind::Begin;
    std::uint64_t a = 0;  // user values of the two colliders (order carries no meaning)
    std::uint64_t b = 0;
    bool trigger = false;    // at least one of the two is a trigger
    glm::vec3 point{0.0f};   // world contact point, m (End: the last one seen)
    glm::vec3 normal{0.0f};  // world unit normal pointing from b towards a
    float relativeSpeed =
        0;  // Begin: speed of a relative to b at the point before the step resolved it, m/s; End: at the end
};

// One ray hit.
struct PhysicsRayHit {
    std::uint64_t user = 0;
    BodyId body;            // null when the hit collider is a character
    CharacterId character;  // null when the hit collider is a body
    bool trigger = false;
    glm::vec3 point{0.0f};   // world, m
    glm::vec3 normal{0.0f};  // world unit surface normal
    float distance = 0;      // from the ray origin, m
};

// Everything needed to create a character controller: an upright capsule.
struct CharacterDef {
    glm::vec3 position{0.0f};  // capsule centre, world, m
    float radius = 0.4f;       // m (> 0)
    float height = 1.8f;       // total height including caps, m (>= 2*radius)
    float stepOffset =
        0.3f;  // tallest step walked up while grounded (give or take the skin), m (>= 0, < height - radius)
    float slopeLimit = 45.0f;  // steepest walkable ground, degrees in [0, 90)
    float skinWidth = 0.02f;   // gap kept to colliders, m (> 0, < radius)
    bool enabled = true;
    std::uint64_t user = 0;  // handed back in events and ray hits

    // Empty when usable, otherwise what is wrong and how to fix it.
    [[nodiscard]] std::string validate() const;
};

// A solid collider the character ran into during one move.
struct CharacterTouch {
    std::uint64_t user = 0;
    glm::vec3 point{0.0f};          // world contact point, m
    glm::vec3 normal{0.0f};         // world unit normal, pointing out of the collider
    glm::vec3 moveDirection{0.0f};  // unit direction of the requested move
    float moveLength = 0;           // length of the requested move, m
};

// Outcome of one character move.
struct MoveResult {
    bool refused = false;                 // stale id or disabled character: nothing moved
    glm::vec3 position{0.0f};             // capsule centre after the move, m
    bool grounded = false;                // walkable ground within the skin below, and not moving up
    std::vector<CharacterTouch> touches;  // each solid collider at most once, in order of contact
    std::vector<std::uint64_t> triggers;  // user values of triggers passed through or overlapped at the end
};

}  // namespace hc
