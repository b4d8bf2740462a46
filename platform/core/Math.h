#pragma once
// Math types shared by all game code: GLM vectors and quaternions, plus the
// few helpers the game needs (Euler angles in degrees, move-towards).
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace hc {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;

// An RGBA colour, components 0..1. A distinct type so content and reflection
// can tell a colour from a 4-vector.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

inline constexpr float kDegToRad = 0.017453292519943295f;
inline constexpr float kRadToDeg = 57.29577951308232f;

// Rotation from Euler angles in degrees, applied Z, then X, then Y (yaw last),
// so `euler(0, yaw, 0)` turns about the vertical axis.
[[nodiscard]] Quat quatFromEuler(const Vec3& degrees);
// Euler angles in degrees (each in 0..360) of a rotation, the inverse of quatFromEuler.
[[nodiscard]] Vec3 eulerFromQuat(const Quat& q);
// eulerFromQuat(q).y alone, without the other two angles.
[[nodiscard]] float yawFromQuat(const Quat& q);
// Rotation whose forward (+Z) looks along `forward` with `up` as the up hint.
[[nodiscard]] Quat lookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
// Moves `current` towards `target` by at most `maxStep` units; never overshoots.
[[nodiscard]] Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxStep);
// Angle-aware scalar move-towards in degrees (shortest way round).
[[nodiscard]] float moveTowardsAngle(float current, float target, float maxStep);
// Wraps an angle in degrees into -180..180.
[[nodiscard]] float wrapAngle(float degrees);

}  // namespace hc
