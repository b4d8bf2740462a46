/*
 * Converts between Euler angles and quaternions and steps positions and angles towards a target.
 * Both Euler readers share the yaw and gimbal-lock helpers, so they agree on the yaw of a given
 * rotation.
 */
#include "platform/core/Math.h"

#include <cmath>

namespace hc {

Quat quatFromEuler(const Vec3& d) {
    const Quat qx = glm::angleAxis(d.x * kDegToRad, Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(d.y * kDegToRad, Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(d.z * kDegToRad, Vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

static float wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // Rounding noise just below a full turn becomes 0, so -0.0001 does not come out as 359.9999.
    if (r >= 359.9995f) r = 0.0f;
    return r;
}

// Inverse of R = Ry * Rx * Rz; m[col][row]. Near straight up or down (gimbal
// lock) the roll is folded into the yaw.
static bool gimbalLocked(const glm::mat3& m) { return std::fabs(-m[2][1]) >= 0.99999f; }

// When locked, m[2][0] and m[2][2] are both close to zero and give no usable angle, so the yaw is
// read from the first column.
static float yawRadians(const glm::mat3& m) {
    return gimbalLocked(m) ? std::atan2(-m[0][2], m[0][0]) : std::atan2(m[2][0], m[2][2]);
}

Vec3 eulerFromQuat(const Quat& qIn) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    const float sx = -m[2][1];
    const float y = yawRadians(m);
    float x, z;
    if (!gimbalLocked(m)) {
        x = std::asin(sx);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        x = sx > 0 ? 1.5707963f : -1.5707963f;
        z = 0;
    }
    return {wrap360(x * kRadToDeg), wrap360(y * kRadToDeg), wrap360(z * kRadToDeg)};
}

float yawFromQuat(const Quat& qIn) { return wrap360(yawRadians(glm::mat3_cast(glm::normalize(qIn))) * kRadToDeg); }

Quat lookRotation(const Vec3& forwardIn, const Vec3& upIn) {
    if (glm::dot(forwardIn, forwardIn) < 1e-12f) return Quat(1, 0, 0, 0);
    const Vec3 f = glm::normalize(forwardIn);
    Vec3 r = glm::cross(upIn, f);
    // An up hint parallel to the view direction gives a zero cross product; Z is tried next, then
    // X when the view itself lies along Z.
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(Vec3(0, 0, 1), f);
    if (glm::dot(r, r) < 1e-12f) r = Vec3(1, 0, 0);
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxStep) {
    const Vec3 d = target - current;
    const float len = glm::length(d);
    if (len <= maxStep || len < 1e-9f) return target;
    return current + d / len * maxStep;
}

float wrapAngle(float degrees) {
    float r = std::fmod(degrees + 180.0f, 360.0f);
    if (r < 0) r += 360.0f;
    return r - 180.0f;
}

float moveTowardsAngle(float current, float target, float maxStep) {
    // From 350 to 10 the delta is 20, not -340, so a step of 5 gives 355. The result is not
    // wrapped: a step of 30 returns 370.
    const float delta = wrapAngle(target - current);
    if (std::fabs(delta) <= maxStep) return current + delta;
    return current + (delta > 0 ? maxStep : -maxStep);
}

}  // namespace hc
