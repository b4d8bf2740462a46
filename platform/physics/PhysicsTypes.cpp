/*
 * Builds and scales collider shapes and checks body and character definitions before use. The
 * factories and scaled() accept whatever they are given; judging the values is left to the
 * validate() methods. These test the fields in a fixed order and return a message for the first
 * problem found, or an empty string when there is none.
 */
#include "platform/physics/PhysicsTypes.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsChecks.h"

namespace hc {

namespace {

using physics_detail::finite;
using physics_detail::text;

// Checks only the fields the kind uses, so a sphere with a zero box size passes. Finiteness is
// tested explicitly because NaN compares false with everything and would slip past a plain `<= 0`.
std::string validateShape(const Shape& s) {
    if (!finite(s.centre)) return "shape.centre " + text(s.centre) + " is not finite; give a finite offset";
    switch (s.kind) {
        case ShapeKind::Box:
            if (!finite(s.size) || s.size.x <= 0 || s.size.y <= 0 || s.size.z <= 0)
                return "box shape.size " + text(s.size) +
                       " must be finite and > 0 on every axis; give full edge lengths in metres";
            return {};
        case ShapeKind::Sphere:
            if (!std::isfinite(s.radius) || s.radius <= 0)
                return "sphere shape.radius " + text(s.radius) + " must be finite and > 0";
            return {};
        case ShapeKind::Capsule:
            if (!std::isfinite(s.radius) || s.radius <= 0)
                return "capsule shape.radius " + text(s.radius) + " must be finite and > 0";
            // A height below twice the radius is accepted here, unlike in CharacterDef.
            if (!std::isfinite(s.height) || s.height <= 0)
                return "capsule shape.height " + text(s.height) +
                       " must be finite and > 0 (total height including caps)";
            if (s.axis < 0 || s.axis > 2)
                return "capsule shape.axis " + std::to_string(s.axis) + " must be 0 (X), 1 (Y) or 2 (Z)";
            return {};
    }
    // Reached only when `kind` holds a value outside the enum, for instance from a cast.
    return "shape.kind is not a ShapeKind";
}

}  // namespace

// Fields that belong to other kinds keep their defaults, here as in the other two factories.
Shape Shape::box(glm::vec3 centre, glm::vec3 size) {
    Shape s;
    s.kind = ShapeKind::Box;
    s.centre = centre;
    s.size = size;
    return s;
}

Shape Shape::sphere(glm::vec3 centre, float radius) {
    Shape s;
    s.kind = ShapeKind::Sphere;
    s.centre = centre;
    s.radius = radius;
    return s;
}

Shape Shape::capsule(glm::vec3 centre, float radius, float height, int axis) {
    Shape s;
    s.kind = ShapeKind::Capsule;
    s.centre = centre;
    s.radius = radius;
    s.height = height;
    s.axis = axis;
    return s;
}

Shape Shape::scaled(glm::vec3 scale) const {
    // Sizes use the magnitude so that a mirrored object keeps positive extents. The centre below
    // takes the signed scale, which moves the offset to the other side on a negative axis.
    const glm::vec3 mag = glm::abs(scale);
    Shape s = *this;
    s.centre = centre * scale;
    switch (kind) {
        case ShapeKind::Box: s.size = size * mag; break;
        case ShapeKind::Sphere: s.radius = radius * std::max({mag.x, mag.y, mag.z}); break;
        case ShapeKind::Capsule: {
            // Keeps the index into `mag` in range. The copy's own axis stays as it was, so
            // validation can still report a bad one.
            const int a = std::clamp(axis, 0, 2);
            // The modulo picks the two axes other than `a`. For axis 1, radius 0.5, height 2 and
            // scale (2, 3, -4), these are Z and X: the radius becomes 0.5 * 4 = 2 and the height 2
            // * 3 = 6.
            const float across = std::max(mag[(a + 1) % 3], mag[(a + 2) % 3]);
            s.radius = radius * across;
            s.height = height * mag[a];
            break;
        }
    }
    return s;
}

std::string BodyDef::validate() const {
    if (std::string shapeError = validateShape(shape); !shapeError.empty()) return shapeError;
    if (!finite(position)) return "position " + text(position) + " is not finite";
    // The quaternion need not be unit length, only long enough to be normalised; the bound on the
    // squared length means a length of about 1e-6.
    if (!finite(rotation) || glm::dot(rotation, rotation) < 1e-12f)
        return "rotation is not a usable quaternion (zero or non-finite); use glm::quat(1, 0, 0, 0) for none";
    // Static and kinematic bodies may carry a zero or negative mass, but not a NaN or infinite
    // one.
    if (!std::isfinite(mass) || (motion == Motion::Dynamic && mass <= 0))
        return "mass " + text(mass) + " must be finite, and > 0 for a Dynamic body; set BodyDef::mass in kg";
    if (!std::isfinite(friction) || friction < 0) return "friction " + text(friction) + " must be finite and >= 0";
    if (!std::isfinite(restitution) || restitution < 0 || restitution > 1)
        return "restitution " + text(restitution) + " must be in 0..1";
    if (!std::isfinite(linearDamping) || linearDamping < 0 || linearDamping > 1)
        return "linearDamping " + text(linearDamping) + " must be in 0..1";
    if (!std::isfinite(angularDamping) || angularDamping < 0 || angularDamping > 1)
        return "angularDamping " + text(angularDamping) + " must be in 0..1";
    return {};
}

std::string CharacterDef::validate() const {
    if (!finite(position)) return "position " + text(position) + " is not finite";
    if (!std::isfinite(radius) || radius <= 0) return "radius " + text(radius) + " must be finite and > 0";
    // The radius is known to be positive by now, so this also guarantees a positive height, and
    // the limits below can rely on both.
    if (!std::isfinite(height) || height < 2 * radius)
        return "height " + text(height) + " must be at least 2 * radius (" + text(2 * radius) +
               "); it includes both caps";
    // With radius 0.4 and height 1.8 the step must be below 1.4.
    if (!std::isfinite(stepOffset) || stepOffset < 0 || stepOffset >= height - radius)
        return "stepOffset " + text(stepOffset) + " must be >= 0 and below height - radius (" + text(height - radius) +
               ")";
    if (!std::isfinite(slopeLimit) || slopeLimit < 0 || slopeLimit >= 90)
        return "slopeLimit " + text(slopeLimit) + " must be in degrees, 0 <= limit < 90";
    if (!std::isfinite(skinWidth) || skinWidth <= 0 || skinWidth >= radius)
        return "skinWidth " + text(skinWidth) + " must be > 0 and below radius (" + text(radius) + ")";
    return {};
}

}  // namespace hc
