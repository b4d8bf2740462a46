// Rays against boxes, spheres and capsules, which the physics world first
// looks at in closed form, leaving out of Bullet's cast the colliders a ray
// passes clear of: what it reports must stay exactly what Bullet reports.
#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include "platform/physics/PhysicsWorld.h"

namespace hc {
namespace {

struct ShapeCase {
    const char* name;
    Shape shape;
    glm::quat rotation;
};

// Signed distance from `p` (in the shape's own axes) to the shape's surface.
float signedDistance(const Shape& s, glm::vec3 p) {
    switch (s.kind) {
    case ShapeKind::Box: {
        const glm::vec3 q = glm::abs(p) - s.size * 0.5f;
        return glm::length(glm::max(q, 0.0f)) + std::min(std::max({q.x, q.y, q.z}), 0.0f);
    }
    case ShapeKind::Sphere: return glm::length(p) - s.radius;
    case ShapeKind::Capsule: {
        glm::vec3 core(0);
        const float half = s.height * 0.5f - s.radius;
        core[s.axis] = std::clamp(p[s.axis], -half, half);
        return glm::distance(p, core) - s.radius;
    }
    }
    return 0;
}

// The same collider alone in a raw Bullet world, cast as Bullet casts rays itself.
class RawBulletShape {
public:
    RawBulletShape(const Shape& s, glm::vec3 position, glm::quat rotation) : world_(&dispatcher_, &broadphase_, &solver_, &config_) {
        switch (s.kind) {
        case ShapeKind::Box: shape_ = std::make_unique<btBoxShape>(btVector3(s.size.x, s.size.y, s.size.z) * 0.5f); break;
        case ShapeKind::Sphere: shape_ = std::make_unique<btSphereShape>(s.radius); break;
        case ShapeKind::Capsule: {
            const float cylinder = s.height - 2 * s.radius;
            if (s.axis == 0) shape_ = std::make_unique<btCapsuleShapeX>(s.radius, cylinder);
            else if (s.axis == 2) shape_ = std::make_unique<btCapsuleShapeZ>(s.radius, cylinder);
            else shape_ = std::make_unique<btCapsuleShape>(s.radius, cylinder);
            break;
        }
        }
        const glm::quat q = glm::normalize(rotation);
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape_.get());
        info.m_startWorldTransform = btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(position.x, position.y, position.z));
        body_ = std::make_unique<btRigidBody>(info);
        world_.addRigidBody(body_.get());
    }
    ~RawBulletShape() { world_.removeRigidBody(body_.get()); }
    RawBulletShape(const RawBulletShape&) = delete;
    RawBulletShape& operator=(const RawBulletShape&) = delete;

    // Distance to the hit, or a negative distance for a miss.
    float cast(glm::vec3 origin, glm::vec3 dir, float length) {
        const btVector3 from(origin.x, origin.y, origin.z);
        // The end as the physics world works it out, so that both casts see the same segment.
        const glm::vec3 end = origin + dir * (length / std::sqrt(glm::dot(dir, dir)));
        const btVector3 to(end.x, end.y, end.z);
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        world_.rayTest(from, to, cb);
        return cb.hasHit() ? cb.m_closestHitFraction * length : -1.0f;
    }

private:
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btRigidBody> body_;
};

class ClearedRayTest : public ::testing::TestWithParam<ShapeCase> {};

// Rays the physics world leaves out before Bullet's cast must be rays Bullet
// would not report: every hit, miss and distance is Bullet's own. The rays
// include many that only just pass by the surface, where a too eager first
// look would drop what Bullet still reports.
TEST_P(ClearedRayTest, ReportsExactlyWhatBulletsOwnRayCastReports) {
    const ShapeCase& c = GetParam();
    const glm::vec3 centre{1.0f, 2.0f, -0.5f};
    PhysicsWorld world;
    BodyDef def;
    def.shape = c.shape;
    def.position = centre;
    def.rotation = c.rotation;
    def.user = 9;
    (void)world.create(def);
    RawBulletShape raw(c.shape, centre, c.rotation);

    std::mt19937 rng(17);
    std::uniform_real_distribution<float> around(-3.0f, 3.0f);
    std::normal_distribution<float> gauss(0.0f, 1.0f);
    // Points just outside the surface, within a few centimetres of it.
    std::vector<glm::vec3> skin;
    while (skin.size() < 500) {
        const glm::vec3 p(around(rng) * 0.6f, around(rng) * 0.6f, around(rng) * 0.6f);
        const float d = signedDistance(c.shape, p);
        if (d >= 0 && d < 0.03f) skin.push_back(centre + c.rotation * p);
    }
    int hits = 0, misses = 0;
    for (int i = 0; i < 3000; ++i) {
        glm::vec3 origin = centre + glm::vec3(around(rng), around(rng), around(rng));
        // Every fifth ray from inside the shape, where nothing is reported.
        if (i % 5 == 4) origin = centre + (origin - centre) * 0.1f;
        glm::vec3 target;
        switch (i % 3) {
        case 0: target = origin + glm::vec3(gauss(rng), gauss(rng), gauss(rng)); break;
        case 1: target = centre + glm::vec3(around(rng), around(rng), around(rng)) * 0.3f; break;
        default: target = skin[static_cast<std::size_t>(i) % skin.size()]; break;
        }
        if (glm::distance(target, origin) < 1e-3f) continue;
        const glm::vec3 dir = glm::normalize(target - origin);
        const float expected = raw.cast(origin, dir, 6.0f);
        const std::optional<PhysicsRayHit> hit = world.raycast(origin, dir, 6.0f);
        ASSERT_EQ(hit.has_value(), expected >= 0) << "ray " << i;
        const std::vector<PhysicsRayHit> all = world.raycastAll(origin, dir, 6.0f);
        ASSERT_EQ(all.size(), hit ? 1u : 0u) << "ray " << i;
        if (!hit) {
            ++misses;
            continue;
        }
        ++hits;
        EXPECT_NEAR(hit->distance, expected, 1e-4f) << "ray " << i;
        EXPECT_NEAR(all[0].distance, expected, 1e-4f) << "ray " << i;
        EXPECT_EQ(hit->user, 9u);
    }
    EXPECT_GT(hits, 400) << "too few rays hit to tell";
    EXPECT_GT(misses, 400) << "too few rays missed to tell";
}

const glm::quat kTilted = glm::angleAxis(0.7f, glm::normalize(glm::vec3(1, 2, 0.5f)));
const glm::quat kUpright{1, 0, 0, 0};

INSTANTIATE_TEST_SUITE_P(
    Shapes, ClearedRayTest,
    ::testing::Values(ShapeCase{"Box", Shape::box({0, 0, 0}, {2, 1, 3}), kUpright},
                      ShapeCase{"TiltedBox", Shape::box({0, 0, 0}, {2, 1, 3}), kTilted},
                      ShapeCase{"Sphere", Shape::sphere({0, 0, 0}, 1.2f), kUpright},
                      ShapeCase{"Capsule", Shape::capsule({0, 0, 0}, 0.4f, 1.8f), kUpright},
                      ShapeCase{"CapsuleAlongX", Shape::capsule({0, 0, 0}, 0.5f, 3.0f, 0), kUpright},
                      ShapeCase{"TiltedCapsuleAlongZ", Shape::capsule({0, 0, 0}, 0.3f, 2.0f, 2), kTilted}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hc
