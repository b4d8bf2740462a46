#pragma once
// Internal to the physics layer (PhysicsTypes.cpp, PhysicsWorld*.cpp): finite
// checks and number formatting for the messages of rejected values.
#include <cmath>
#include <sstream>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace hc::physics_detail {

[[nodiscard]] inline bool finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
[[nodiscard]] inline bool finite(glm::quat q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

[[nodiscard]] inline std::string text(glm::vec3 v) {
    std::ostringstream out;
    out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
    return out.str();
}

[[nodiscard]] inline std::string text(float f) {
    std::ostringstream out;
    out << f;
    return out.str();
}

}  // namespace hc::physics_detail
