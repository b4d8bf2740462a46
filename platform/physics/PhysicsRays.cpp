#include "platform/physics/PhysicsRays.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

namespace hc::physics_detail {

namespace {

constexpr btScalar kNoHit = std::numeric_limits<btScalar>::infinity();
// Bullet's ray cast against a convex shape stops once it is within a
// centimetre of the surface and reports a hit there: a ray that passes
// farther than this from the shape is one it never reports, and so is one
// that starts this far inside it (a collider round the origin is not hit).
constexpr btScalar kReportReach = 0.05f;
// Directions with a squared component below this count as parallel to an axis or face.
constexpr btScalar kParallel = 1e-12f;

// The ray in the shape's frame: origin `o`, unit direction `d`, `length` m long.
struct LocalRay {
    btVector3 o;
    btVector3 d;
    btScalar length;
};

// Distance along the ray to where it enters the sphere of `radius` about
// `centre`, or kNoHit. The origin is known to lie outside.
btScalar enterSphere(const LocalRay& ray, const btVector3& centre, btScalar radius) {
    const btVector3 m = ray.o - centre;
    const btScalar b = m.dot(ray.d);
    const btScalar c = m.length2() - radius * radius;
    if (b > 0 && c > 0) return kNoHit;  // outside and heading away
    const btScalar disc = b * b - c;
    if (disc < 0) return kNoHit;
    return std::max<btScalar>(0, -b - std::sqrt(disc));
}

// A capsule of `radius` round the segment from -half to +half on `axis`.
btScalar enterCapsule(const LocalRay& ray, int axis, btScalar half, btScalar radius, bool& inside) {
    btVector3 a(0, 0, 0);
    a[axis] = -half;
    const btVector3 ba(axis == 0 ? 2 * half : 0, axis == 1 ? 2 * half : 0, axis == 2 ? 2 * half : 0);
    const btVector3 oa = ray.o - a;
    const btScalar baba = ba.length2();
    const btScalar baoa = ba.dot(oa);
    const btScalar along = baba > 0 ? std::clamp<btScalar>(baoa / baba, 0, 1) : 0;
    inside = (oa - ba * along).length2() <= radius * radius;
    if (inside) return kNoHit;
    btScalar best = kNoHit;
    // The cylinder between the caps: |(oa + t d) x ba|^2 = r^2 |ba|^2, between the ends.
    const btScalar bard = ba.dot(ray.d);
    const btScalar k2 = baba - bard * bard;
    if (k2 > kParallel * baba) {
        const btScalar k1 = baba * oa.dot(ray.d) - baoa * bard;
        const btScalar k0 = baba * oa.length2() - baoa * baoa - radius * radius * baba;
        const btScalar disc = k1 * k1 - k2 * k0;
        if (disc >= 0) {
            const btScalar t = (-k1 - std::sqrt(disc)) / k2;
            const btScalar y = baoa + t * bard;
            if (t >= 0 && y >= 0 && y <= baba) best = t;
        }
    }
    best = std::min(best, enterSphere(ray, a, radius));
    return std::min(best, enterSphere(ray, a + ba, radius));
}

// A box of half extents `half` about the origin (slabs).
btScalar enterBox(const LocalRay& ray, const btVector3& half, bool& inside) {
    inside = std::abs(ray.o.x()) <= half.x() && std::abs(ray.o.y()) <= half.y() && std::abs(ray.o.z()) <= half.z();
    if (inside) return kNoHit;
    btScalar enter = 0;
    btScalar leave = ray.length;
    for (int i = 0; i < 3; ++i) {
        const btScalar d = ray.d[i];
        const btScalar o = ray.o[i];
        if (d * d < kParallel) {
            if (o < -half[i] || o > half[i]) return kNoHit;
            continue;
        }
        btScalar t0 = (-half[i] - o) / d;
        btScalar t1 = (half[i] - o) / d;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return kNoHit;
    }
    return enter;
}

}  // namespace

btScalar earliestReport(const btCollisionObject& object, const btVector3& from, const btVector3& to) {
    const btCollisionShape* shape = object.getCollisionShape();
    const int type = shape->getShapeType();
    if (type != SPHERE_SHAPE_PROXYTYPE && type != CAPSULE_SHAPE_PROXYTYPE && type != BOX_SHAPE_PROXYTYPE) return 0;
    const btVector3 segment = to - from;
    const btScalar length = segment.length();
    if (length <= 0) return 0;
    const btTransform& t = object.getWorldTransform();
    const btMatrix3x3& basis = t.getBasis();
    // Into the shape's frame: rotate by the inverse (transpose) of the basis.
    const LocalRay ray{(from - t.getOrigin()) * basis, (segment / length) * basis, length};
    // Checked against the shape grown by the reach (a ray must come that near to be
    // reported) and shrunk by it (a ray from that deep inside is never reported).
    bool nearSurface = false;
    btScalar distance = kNoHit;
    if (type == SPHERE_SHAPE_PROXYTYPE) {
        const btScalar r = static_cast<const btSphereShape*>(shape)->getRadius();
        const btScalar grown = r + kReportReach;
        const btScalar from2 = ray.o.length2();
        if (r > kReportReach && from2 <= (r - kReportReach) * (r - kReportReach)) return kNoHit;
        nearSurface = from2 <= grown * grown;
        if (!nearSurface) distance = enterSphere(ray, btVector3(0, 0, 0), grown);
    } else if (type == CAPSULE_SHAPE_PROXYTYPE) {
        const auto* capsule = static_cast<const btCapsuleShape*>(shape);
        const int axis = capsule->getUpAxis();
        const btScalar half = capsule->getHalfHeight();
        const btScalar r = capsule->getRadius();
        btVector3 core(0, 0, 0);
        core[axis] = std::clamp<btScalar>(ray.o[axis], -half, half);
        if (r > kReportReach && (ray.o - core).length() <= r - kReportReach) return kNoHit;
        distance = enterCapsule(ray, axis, half, r + kReportReach, nearSurface);
    } else {
        const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
        const btVector3 reach(kReportReach, kReportReach, kReportReach);
        const btVector3 deep = half - reach;
        if (deep.x() > 0 && deep.y() > 0 && deep.z() > 0 && std::abs(ray.o.x()) <= deep.x() &&
            std::abs(ray.o.y()) <= deep.y() && std::abs(ray.o.z()) <= deep.z())
            return kNoHit;
        distance = enterBox(ray, half + reach, nearSurface);
    }
    // Starting within reach of the surface, Bullet decides from the start.
    if (nearSurface) return 0;
    return distance <= length ? distance / length : kNoHit;
}

namespace {

// Rays up to this long are cast through a box query, m.
constexpr btScalar kShortRay = 8.0f;

// Each collider a short ray's box overlaps that the ray itself meets the
// bounds of, tested as Bullet's ray test tests the colliders its tree walk
// meets: the same bounds test on the same tree leaves, in the same order.
class ShortRayLeaves final : public btBroadphaseAabbCallback {
public:
    ShortRayLeaves(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& cb)
        : from_(btQuaternion::getIdentity(), from), to_(btQuaternion::getIdentity(), to), cb_(cb) {
        const btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            inverse_[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            signs_[i] = inverse_[i] < btScalar(0);
        }
        reach_ = dir.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        if (cb_.m_closestHitFraction == btScalar(0)) return false;
        const btDbvtVolume& bounds = static_cast<const btDbvtProxy*>(proxy)->leaf->volume;
        const btVector3 box[2] = {bounds.Mins(), bounds.Maxs()};
        btScalar enter = 1;
        if (!btRayAabb2(from_.getOrigin(), inverse_, signs_, box, enter, 0, reach_)) return true;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (cb_.needsCollision(object->getBroadphaseHandle()))
            btCollisionWorld::rayTestSingle(from_, to_, object, object->getCollisionShape(),
                                            object->getWorldTransform(), cb_);
        return true;
    }

private:
    btTransform from_;
    btTransform to_;
    btCollisionWorld::RayResultCallback& cb_;
    btVector3 inverse_;
    unsigned int signs_[3] = {0, 0, 0};
    btScalar reach_ = 0;
};

// Bounds are grown by this much for mayHit (m): it may offer a collider the
// ray only grazes, never leave out one the ray test would reach.
constexpr btScalar kBoundsSlack = 0.01f;

// The colliders a segment may hit, found in the tree leaves it meets (grown by the slack).
class MayHitLeaves final : public btBroadphaseRayCallback {
public:
    MayHitLeaves(const btVector3& from, const btVector3& to,
                 const std::function<bool(const btCollisionObject&)>& wanted)
        : from_(from), to_(to), wanted_(wanted) {
        const btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < btScalar(0);
        }
        m_lambda_max = dir.dot(to - from);
    }
    // A leaf of the tree walk along the ray (its grown bounds already met).
    bool process(const btBroadphaseProxy* proxy) override {
        if (found) return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (earliestReport(*object, from_, to_) < btScalar(1) && wanted_(*object)) found = true;
        return !found;
    }
    // A leaf of a box query: the ray must meet its grown bounds too.
    bool meets(const btBroadphaseProxy* proxy) const {
        const btDbvtVolume& bounds = static_cast<const btDbvtProxy*>(proxy)->leaf->volume;
        const btVector3 slack(kBoundsSlack, kBoundsSlack, kBoundsSlack);
        const btVector3 box[2] = {bounds.Mins() - slack, bounds.Maxs() + slack};
        btScalar enter = 1;
        return btRayAabb2(from_, m_rayDirectionInverse, m_signs, box, enter, 0, m_lambda_max);
    }
    bool found = false;

private:
    btVector3 from_;
    btVector3 to_;
    const std::function<bool(const btCollisionObject&)>& wanted_;
};

class MayHitBox final : public btBroadphaseAabbCallback {
public:
    explicit MayHitBox(MayHitLeaves& leaves) : leaves_(leaves) {}
    bool process(const btBroadphaseProxy* proxy) override { return !leaves_.meets(proxy) || leaves_.process(proxy); }

private:
    MayHitLeaves& leaves_;
};

}  // namespace

bool mayHit(btCollisionWorld& world, const btVector3& from, const btVector3& to,
            const std::function<bool(const btCollisionObject&)>& wanted) {
    if ((to - from).length2() <= btScalar(0)) return false;
    MayHitLeaves leaves(from, to, wanted);
    const btVector3 slack(kBoundsSlack, kBoundsSlack, kBoundsSlack);
    if ((to - from).length2() > kShortRay * kShortRay) {
        world.getBroadphase()->rayTest(from, to, leaves, -slack, slack);
    } else {
        btVector3 low = from, high = from;
        low.setMin(to);
        high.setMax(to);
        MayHitBox box(leaves);
        world.getBroadphase()->aabbTest(low - slack, high + slack, box);
    }
    return leaves.found;
}

void castRay(btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& cb) {
    if ((to - from).length2() > kShortRay * kShortRay) {
        world.rayTest(from, to, cb);
        return;
    }
    btVector3 low = from, high = from;
    low.setMin(to);
    high.setMax(to);
    ShortRayLeaves leaves(from, to, cb);
    world.getBroadphase()->aabbTest(low, high, leaves);
}

}  // namespace hc::physics_detail
