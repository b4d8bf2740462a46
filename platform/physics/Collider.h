#pragma once
// Base of the collider components: a shape on its object, solid or trigger,
// enabled with its component. Static unless the object has a PhysicsBody.
// Content can mark static colliders for navigation: "walkable" ground or an
// "obstacle" the navigation mesh is cut around.
#include <string>

#include "platform/core/Component.h"
#include "platform/physics/PhysicsTypes.h"

namespace hc {

class Collider : public Component {
public:
    Vec3 center{0, 0, 0};    // offset in the object's own axes, before scale
    bool isTrigger = false;  // reports entries, no collision response
    std::string navigation;  // "", "walkable" or "obstacle"
    float friction = 0.5f;   // surface friction coefficient (>= 0); low for rolling vehicles

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // Builds or rebuilds the body after a change of shape, trigger or motion.
    void rebuild();
    // This collider's shape in its object's own axes, before the object's scale.
    [[nodiscard]] virtual Shape shape() const = 0;
    // The physics body id (0 when not in the world); used by PhysicsScene.
    [[nodiscard]] std::uint64_t bodyKey() const { return bodyKey_; }

protected:
    friend class PhysicsScene;
    friend class PhysicsBody;
    std::uint64_t bodyKey_ = 0;  // opaque to the component; owned by PhysicsScene
};

class BoxCollider : public Collider {
public:
    Vec3 size{1, 1, 1};  // full edge lengths, before the object's scale
    [[nodiscard]] Shape shape() const override { return Shape::box(center, size); }
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    [[nodiscard]] Shape shape() const override { return Shape::sphere(center, radius); }
};

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2;   // total, caps included
    int direction = 1;  // 0 X, 1 Y, 2 Z (other values are taken as the nearest)
    [[nodiscard]] Shape shape() const override;
};

}  // namespace hc
