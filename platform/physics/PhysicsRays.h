#pragma once
// Internal to the physics world: a cheap first look at rays against boxes,
// spheres and capsules. Bullet casts a ray against any convex shape by an
// iterative convex cast, even when the broadphase offers it a collider the
// ray plainly passes by. For these three shapes the ray's course past a
// slightly grown copy of the shape has a closed form, so the world's ray
// callbacks leave out every such collider the ray cannot come near (or
// starts deep inside, as a walker's look-ahead from within its own body),
// and Bullet casts only against the rest: the hits are Bullet's own, exactly
// as without the first look.
#include <btBulletDynamicsCommon.h>

#include <functional>

namespace hc::physics_detail {

// The least fraction of the segment `from`-`to` at which Bullet's ray cast
// could report a hit on `object`: more than 1 when the segment passes clear
// of the shape, or starts deep inside it, by more than Bullet's cast could
// ever report; 0 when it starts near the surface, and for shapes without a
// closed form.
[[nodiscard]] btScalar earliestReport(const btCollisionObject& object, const btVector3& from, const btVector3& to);

// A Bullet ray callback (nearest or all hits) that spares Bullet's cast the
// boxes, spheres and capsules it could not report a hit on, or none nearer
// than the nearest so far (which is all a nearest-hit callback takes: Bullet
// reports only a hit nearer than that).
template <class Base>
class ClearedRayCallback final : public Base {
public:
    ClearedRayCallback(const btVector3& from, const btVector3& to) : Base(from, to) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Base::needsCollision(proxy) &&
               earliestReport(*static_cast<const btCollisionObject*>(proxy->m_clientObject), this->m_rayFromWorld,
                              this->m_rayToWorld) < this->m_closestHitFraction;
    }
};

// Casts the ray through `world` (whose broadphase is a btDbvtBroadphase) into
// `cb`, with the result of btCollisionWorld::rayTest. A short ray asks the
// broadphase for the tree leaves whose bounds overlap its own small box
// instead of walking the tree along the ray, which costs a ray test per tree
// node; of those leaves it casts against the ones the ray itself meets, in
// the order the walk would. Long rays walk the tree.
void castRay(btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& cb);

// Whether castRay from `from` to `to` could hit a collider that `wanted`
// accepts: one whose tree leaf the segment meets and that earliestReport does
// not rule out (the colliders castRay leaves to Bullet). False means no such
// collider is hit, whatever else is; `wanted` is asked only of those.
bool mayHit(btCollisionWorld& world, const btVector3& from, const btVector3& to,
            const std::function<bool(const btCollisionObject&)>& wanted);

}  // namespace hc::physics_detail
