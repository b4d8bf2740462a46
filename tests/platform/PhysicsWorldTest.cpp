// The physics world on real Bullet: ray and overlap queries, contact
// begin/end bookkeeping, motion switches, forces, stale handles, bad input,
// and the capsule character controller walking into walls, steps and slopes.
#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/PhysicsWorld.h"

namespace hc {
namespace {

// One fixed step, 50 to the second. The expected velocities and fall distances below depend on it:
// 10 steps are 0.2 s, in which a body falls about 0.2 m from rest.
constexpr float kDt = 0.02f;
// The constructor takes w first, so this is the identity rotation.
const glm::quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};
// A unit vector, so hit distances along it are plain differences in z.
constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};

// The shape has no offset of its own, so `centre` is the middle of the box in the world and its
// faces lie half of `size` away. Fields not set here keep the defaults of BodyDef.
BodyDef boxDef(glm::vec3 centre, glm::vec3 size, std::uint64_t user, Motion motion = Motion::Static) {
    BodyDef def;
    def.shape = Shape::box({0, 0, 0}, size);
    def.position = centre;
    def.motion = motion;
    def.user = user;
    return def;
}

// Matches the pair in either order, since tests must not depend on which collider an event names
// as a and which as b. The trigger flag is not looked at.
int countEvents(const std::vector<ContactEvent>& events, ContactEvent::Kind kind, std::uint64_t a, std::uint64_t b) {
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const ContactEvent& e) {
        return e.kind == kind && ((e.a == a && e.b == b) || (e.a == b && e.b == a));
    }));
}

// A world with a 40 x 40 m static floor (user 1) whose top is at y = 0.
class PhysicsWorldTest : public ::testing::Test {
protected:
    static constexpr std::uint64_t kFloor = 1;

    // A fixture that overrides this has to call it first, or its world has no floor.
    void SetUp() override { floor_ = world_.create(boxDef({0, -0.5f, 0}, {40, 1, 40}, kFloor)); }

    BodyId box(glm::vec3 centre, glm::vec3 size, std::uint64_t user, Motion motion = Motion::Static) {
        return world_.create(boxDef(centre, size, user, motion));
    }
    // Same as box(), but the collider only reports overlaps and blocks nothing. The flag is set
    // before creation.
    BodyId trigger(glm::vec3 centre, glm::vec3 size, std::uint64_t user, Motion motion = Motion::Static) {
        BodyDef def = boxDef(centre, size, user, motion);
        def.trigger = true;
        return world_.create(def);
    }
    // A wall across the +Z ray from the origin, its near face at z = `front`, above the floor.
    BodyId wallAt(float front, std::uint64_t user) { return box({0, 1.0f, front + 0.5f}, {4, 1.5f, 1}, user); }

    // Steps `n` times and returns every event of those steps.
    std::vector<ContactEvent> steps(int n) {
        // Events are taken after each step and joined in order. Events still waiting from before
        // the first step, such as those of a destroy, come along too, so tests that care take them
        // separately.
        std::vector<ContactEvent> all;
        for (int i = 0; i < n; ++i) {
            world_.step(kDt);
            std::vector<ContactEvent> events = world_.takeEvents();
            all.insert(all.end(), events.begin(), events.end());
        }
        return all;
    }
    // value() throws for an id the world no longer knows, so a stale handle fails the test rather
    // than yielding a made-up height.
    float y(BodyId id) const { return world_.pose(id).value().position.y; }

    // GoogleTest builds a new fixture for each test, so bodies, slots and pending events do not
    // carry over.
    PhysicsWorld world_;
    BodyId floor_;
};

// --- ray casts ----------------------------------------------------------------

struct RayReachCase {
    const char* name;
    // Also the expected hit distance, because the ray starts at z = 0.
    float wallFront;
    bool hits;
};

class RayReachTest : public PhysicsWorldTest, public ::testing::WithParamInterface<RayReachCase> {};

// With a reach of 5 m, the walls at 4.9 and 5.1 m test the limit from 0.1 m on either side. The
// ray runs at y = 1, within the wall's height from 0.25 to 1.75.
TEST_P(RayReachTest, HitsOnlyWithinMaxDistance) {
    const RayReachCase& c = GetParam();
    const BodyId wall = wallAt(c.wallFront, 7);
    const std::optional<PhysicsRayHit> hit = world_.raycast({0, 1, 0}, kForward, 5.0f);
    ASSERT_EQ(hit.has_value(), c.hits);
    // A miss leaves the optional empty, so the reads below must not run.
    if (!c.hits) return;
    EXPECT_EQ(hit->user, 7u);
    EXPECT_EQ(hit->body, wall);
    // A hit names either a body or a character. The id of the other kind stays null, which is how
    // a caller tells them apart.
    EXPECT_TRUE(hit->character.isNull());
    EXPECT_NEAR(hit->distance, c.wallFront, 2e-3f);
    EXPECT_NEAR(hit->point.z, c.wallFront, 2e-3f);
    // The normal faces back towards the ray's origin, out of the wall's near face.
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Wall, RayReachTest,
                         ::testing::Values(RayReachCase{"JustInside", 4.9f, true},
                                           RayReachCase{"JustBeyond", 5.1f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Shapes that each enclose the ray's origin used below, which is about 0.24 m from their centre.
struct InsideCase {
    const char* name;
    Shape shape;
};

class RayFromInsideTest : public PhysicsWorldTest, public ::testing::WithParamInterface<InsideCase> {};

TEST_P(RayFromInsideTest, IgnoresTheColliderAroundTheOrigin) {
    BodyDef def;
    def.shape = GetParam().shape;
    def.position = {0, 1, 0};
    def.user = 2;
    (void)world_.create(def);
    wallAt(4.5f, 3);

    // The origin is off centre but still inside the shape. The wall's face at 4.5 is then 4.4 m
    // away, and the surrounding collider must not be reported even where the ray leaves it.
    const std::optional<PhysicsRayHit> hit = world_.raycast({0.1f, 1.2f, 0.1f}, kForward, 10.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->user, 3u);
    EXPECT_NEAR(hit->distance, 4.4f, 2e-3f);
    // The list of all hits has to skip the surrounding collider as well, not just the nearest-hit
    // query.
    const std::vector<PhysicsRayHit> all = world_.raycastAll({0.1f, 1.2f, 0.1f}, kForward, 10.0f);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].user, 3u);
}

INSTANTIATE_TEST_SUITE_P(Shapes, RayFromInsideTest,
                         ::testing::Values(InsideCase{"Box", Shape::box({0, 0, 0}, {2, 2, 2})},
                                           InsideCase{"Sphere", Shape::sphere({0, 0, 0}, 1.0f)},
                                           InsideCase{"Capsule", Shape::capsule({0, 0, 0}, 0.5f, 2.0f)}),
                         [](const auto& info) { return std::string(info.param.name); });

// The trigger's near face is at 3.5 - 0.5 = 3, ahead of the wall at 6. By default the ray stops at
// the trigger; with Ignore it passes through and finds the wall.
TEST_F(PhysicsWorldTest, RayHitsTriggersUnlessAskedNotTo) {
    trigger({0, 1, 3.5f}, {2, 2, 1}, 4);
    wallAt(6, 5);
    const std::optional<PhysicsRayHit> hit = world_.raycast({0, 1, 0}, kForward, 10.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->user, 4u);
    EXPECT_TRUE(hit->trigger);
    const std::optional<PhysicsRayHit> solid = world_.raycast({0, 1, 0}, kForward, 10.0f, QueryTriggers::Ignore);
    ASSERT_TRUE(solid.has_value());
    EXPECT_EQ(solid->user, 5u);
    EXPECT_FALSE(solid->trigger);
}

TEST_F(PhysicsWorldTest, DisabledBodyIsNotHitUntilEnabledAgain) {
    const BodyId near = wallAt(3, 4);
    wallAt(6, 5);
    // No step runs between the switch and the rays, so enabling and disabling must take effect on
    // queries immediately.
    ASSERT_TRUE(world_.setEnabled(near, false));
    EXPECT_EQ(world_.raycast({0, 1, 0}, kForward, 10.0f)->user, 5u);
    EXPECT_EQ(world_.raycastAll({0, 1, 0}, kForward, 10.0f).size(), 1u);
    ASSERT_TRUE(world_.setEnabled(near, true));
    EXPECT_EQ(world_.raycast({0, 1, 0}, kForward, 10.0f)->user, 4u);
}

TEST_F(PhysicsWorldTest, RayReportsTheNearestAndAllInOrder) {
    // Created out of order on purpose: a list in creation order would read 8, 3, 6 and fail the
    // checks below.
    wallAt(8, 8);
    wallAt(3, 3);
    wallAt(6, 6);
    EXPECT_EQ(world_.raycast({0, 1, 0}, kForward, 20.0f)->user, 3u);
    const std::vector<PhysicsRayHit> all = world_.raycastAll({0, 1, 0}, kForward, 20.0f);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].user, 3u);
    EXPECT_EQ(all[1].user, 6u);
    EXPECT_EQ(all[2].user, 8u);
    EXPECT_NEAR(all[2].distance, 8.0f, 2e-3f);
}

// Static bodies keep their broadphase bounds between steps; a teleport must move them.
TEST_F(PhysicsWorldTest, BodyMovedBetweenStepsIsHitAtItsNewPlace) {
    const BodyId wall = wallAt(30, 4);
    // The step gives the wall its bounds at the far place. After setPose no further step follows,
    // so the second ray finds the wall only if the move itself updated them.
    steps(1);
    ASSERT_FALSE(world_.raycast({0, 1, 0}, kForward, 10.0f).has_value());
    // The new centre is at z = 4.5 and the wall is 1 m deep, so its near face is at 4.
    ASSERT_TRUE(world_.setPose(wall, {0, 1, 4.5f}, kNoRotation));
    const std::optional<PhysicsRayHit> hit = world_.raycast({0, 1, 0}, kForward, 10.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 4.0f, 2e-3f);
}

TEST_F(PhysicsWorldTest, MalformedQueriesThrowNamingTheCall) {
    // Passes only for std::invalid_argument whose message contains the name of the call. A call
    // that does not throw is a non-fatal failure, so the remaining inputs are still tried.
    const auto expectThrow = [](const std::function<void()>& call, const std::string& where) {
        try {
            call();
            ADD_FAILURE() << "no exception from " << where;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(where), std::string::npos) << e.what();
        }
    };
    expectThrow([&] { (void)world_.raycast({0, 0, 0}, {0, 0, 0}, 5); }, "PhysicsWorld::raycast");
    expectThrow([&] { (void)world_.raycast({NAN, 0, 0}, kForward, 5); }, "PhysicsWorld::raycast");
    expectThrow([&] { (void)world_.raycastAll({0, 0, 0}, kForward, -1); }, "PhysicsWorld::raycastAll");
    expectThrow([&] { (void)world_.overlapSphere({0, 0, 0}, 0); }, "PhysicsWorld::overlapSphere");
    expectThrow([&] { world_.step(0); }, "PhysicsWorld::step");
    expectThrow([&] { world_.step(NAN); }, "PhysicsWorld::step");
    // A length of zero is allowed and simply finds nothing, unlike the negative length above,
    // which throws.
    EXPECT_FALSE(world_.raycast({0, 1, 0}, kForward, 0).has_value());
}

TEST_F(PhysicsWorldTest, OverlapSphereFindsTouchedEnabledColliders) {
    // The sphere queried below is centred at x = 1.5 with radius 2, so it reaches from -0.5 to
    // 3.5. It meets this box (-1 to 1) and the trigger (2.5 to 3.5), but not the box starting at
    // 9.5.
    box({0, 5, 0}, {2, 2, 2}, 2);
    trigger({3, 5, 0}, {1, 1, 1}, 3);
    box({10, 5, 0}, {1, 1, 1}, 4);
    const BodyId disabled = box({1.5f, 6.6f, 0}, {1, 1, 1}, 5);  // inside the sphere's reach
    ASSERT_TRUE(world_.setEnabled(disabled, false));

    std::vector<std::uint64_t> found = world_.overlapSphere({1.5f, 5, 0}, 2.0f);
    // Sorted before comparing, so the test does not depend on the order in which overlaps are
    // found.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::uint64_t>{2, 3}));
    EXPECT_EQ(world_.overlapSphere({1.5f, 5, 0}, 2.0f, QueryTriggers::Ignore), (std::vector<std::uint64_t>{2}));
    // Wholly inside a box counts as overlapping it.
    EXPECT_EQ(world_.overlapSphere({0, 5, 0}, 0.1f), (std::vector<std::uint64_t>{2}));
}

// --- contacts -----------------------------------------------------------------

TEST_F(PhysicsWorldTest, FallingBoxBeginsOnceWhileRestingAndEndsOnceWhenMoved) {
    const BodyId crate = box({0, 2, 0}, {1, 1, 1}, 2, Motion::Dynamic);
    // Long enough for the box to land, settle and fall asleep.
    const std::vector<ContactEvent> landing = steps(200);
    // Exactly one event in four seconds: resting does not begin the contact again, and falling
    // asleep does not end it.
    ASSERT_EQ(landing.size(), 1u);
    const ContactEvent& begin = landing[0];
    EXPECT_EQ(countEvents(landing, ContactEvent::Kind::Begin, kFloor, 2), 1);
    EXPECT_FALSE(begin.trigger);
    EXPECT_NEAR(std::abs(begin.normal.y), 1.0f, 1e-3f);
    // Normal points from b towards a: up when a is the box.
    EXPECT_GT(begin.a == 2 ? begin.normal.y : -begin.normal.y, 0.0f);
    // Contacts are found on the step after the box sinks in: up to one step of fall (~0.11 m).
    EXPECT_NEAR(begin.point.y, 0.0f, 0.1f);
    // Fell 1.5 m: about 5.4 m/s at impact.
    EXPECT_GT(begin.relativeSpeed, 4.5f);
    EXPECT_LT(begin.relativeSpeed, 6.0f);

    // Well off the floor, which ends 20 m from the origin, so the falling crate meets nothing new
    // and the end of the old contact is the only event.
    ASSERT_TRUE(world_.setPose(crate, {100, 5, 0}, kNoRotation));
    const std::vector<ContactEvent> after = steps(10);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(countEvents(after, ContactEvent::Kind::End, kFloor, 2), 1);
}

TEST_F(PhysicsWorldTest, BodyFallingThroughTriggerEntersAndLeavesOnce) {
    // Spans y from 4 to 6, while the ball of radius 0.25 starts at 7, so it begins outside.
    trigger({0, 5, 0}, {2, 2, 2}, 10);
    BodyDef ball;
    ball.shape = Shape::sphere({0, 0, 0}, 0.25f);
    ball.position = {0, 7, 0};
    ball.motion = Motion::Dynamic;
    ball.user = 11;
    const BodyId id = world_.create(ball);

    std::vector<ContactEvent> events;
    // Stopping near y = 3 puts the whole ball below the trigger but still above the floor, so no
    // floor contact joins the events. The cap of 200 steps ends the loop if the trigger should
    // hold the ball up.
    for (int i = 0; i < 200 && y(id) > 3.0f; ++i) {
        const std::vector<ContactEvent> e = steps(1);
        events.insert(events.end(), e.begin(), e.end());
    }
    ASSERT_LE(y(id), 3.0f) << "the trigger must not stop the ball";
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, ContactEvent::Kind::Begin);
    EXPECT_EQ(events[1].kind, ContactEvent::Kind::End);
    EXPECT_TRUE(events[0].trigger);
    EXPECT_TRUE(events[1].trigger);
    EXPECT_EQ(countEvents(events, ContactEvent::Kind::Begin, 10, 11), 1);
}

class TriggerIntoStaticTest : public PhysicsWorldTest, public ::testing::WithParamInterface<Motion> {};

// Neither collider is dynamic here, a pairing that yields no events between solids. A trigger must
// still report begin and end, whether it is static or kinematic itself.
TEST_P(TriggerIntoStaticTest, TriggerMovedIntoStaticGeometryReportsBothEnds) {
    box({0, 2, 0}, {2, 2, 2}, 2);
    const BodyId volume = trigger({10, 2, 0}, {1, 1, 1}, 3, GetParam());
    EXPECT_TRUE(steps(3).empty());

    // The volume now spans x from 0 to 1, inside the box's -1 to 1. Both stay clear of the floor,
    // so the single event can only be theirs.
    ASSERT_TRUE(world_.setPose(volume, {0.5f, 2, 0}, kNoRotation));
    const std::vector<ContactEvent> entered = steps(3);
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(countEvents(entered, ContactEvent::Kind::Begin, 2, 3), 1);
    EXPECT_TRUE(entered[0].trigger);

    ASSERT_TRUE(world_.setPose(volume, {10, 2, 0}, kNoRotation));
    const std::vector<ContactEvent> left = steps(3);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(countEvents(left, ContactEvent::Kind::End, 2, 3), 1);
}

INSTANTIATE_TEST_SUITE_P(Motions, TriggerIntoStaticTest, ::testing::Values(Motion::Static, Motion::Kinematic),
                         [](const auto& info) { return info.param == Motion::Static ? "Static" : "Kinematic"; });

// These boxes also reach 1 m down into the static floor, so the empty result covers the pairs with
// the floor as well as the one between the two boxes.
TEST_F(PhysicsWorldTest, OverlappingStaticAndKinematicSolidsReportNothing) {
    box({0, 0, 0}, {2, 2, 2}, 2);
    const BodyId mover = box({5, 0, 0}, {2, 2, 2}, 3, Motion::Kinematic);
    ASSERT_TRUE(world_.setPose(mover, {0.5f, 0, 0}, kNoRotation));
    EXPECT_TRUE(steps(5).empty());
}

TEST_F(PhysicsWorldTest, KinematicBodyMovedIntoDynamicOneTouchesAndPushesIt) {
    const BodyId crate = box({0, 0.5f, 0}, {1, 1, 1}, 2, Motion::Dynamic);
    // At y = 0.6 its underside is 0.1 m above the floor, so it touches only the crate.
    const BodyId pusher = box({-3, 0.6f, 0}, {1, 1, 1}, 3, Motion::Kinematic);
    steps(100);  // the crate lands and settles

    // Its right face comes to -0.45, 0.05 m past the crate's left face at -0.5. The overlap has to
    // be reported on the very next step.
    ASSERT_TRUE(world_.setPose(pusher, {-0.95f, 0.6f, 0}, kNoRotation));
    EXPECT_EQ(countEvents(steps(1), ContactEvent::Kind::Begin, 2, 3), 1);

    for (int i = 1; i <= 25; ++i) {
        // Moves of 0.04 m per step, or 2 m/s, add up to 1 m in 25 steps. The right face ends at
        // 0.55, so a crate pushed ahead of it has its centre near 1.05, well past the 0.5 asked
        // for.
        ASSERT_TRUE(world_.moveKinematic(pusher, {-0.95f + 0.04f * static_cast<float>(i), 0.6f, 0}, kNoRotation));
        steps(1);
    }
    EXPECT_GT(world_.pose(crate)->position.x, 0.5f);
    EXPECT_FALSE(world_.moveKinematic(crate, {0, 0, 0}, kNoRotation)) << "only kinematic bodies take moveKinematic";
}

// The two ways to take a touching body out of the world, which must look alike to whoever listens
// for contacts.
enum class Removal { Destroy, Disable };

class RemovalTest : public PhysicsWorldTest, public ::testing::WithParamInterface<Removal> {};

TEST_P(RemovalTest, LeavingTheWorldEndsContactsAtOnceAndOnlyOnce) {
    const BodyId crate = box({0, 0.5f, 0}, {1, 1, 1}, 2, Motion::Dynamic);
    // Makes sure the contact exists first, and drains its begin event so that only the end can be
    // waiting later.
    ASSERT_EQ(countEvents(steps(30), ContactEvent::Kind::Begin, kFloor, 2), 1);
    if (GetParam() == Removal::Destroy) {
        ASSERT_TRUE(world_.destroy(crate));
    } else {
        ASSERT_TRUE(world_.setEnabled(crate, false));
    }
    // Taken without a step in between: the removal itself has to queue the end event. The steps
    // that follow must not report it a second time.
    const std::vector<ContactEvent> now = world_.takeEvents();
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(countEvents(now, ContactEvent::Kind::End, kFloor, 2), 1);
    EXPECT_TRUE(steps(5).empty());
}

INSTANTIATE_TEST_SUITE_P(Ways, RemovalTest, ::testing::Values(Removal::Destroy, Removal::Disable),
                         [](const auto& info) { return info.param == Removal::Destroy ? "Destroy" : "Disable"; });

TEST_F(PhysicsWorldTest, SleepingBodyFallsWhenItsSupportIsDestroyed) {
    const BodyId shelf = box({0, 2, 0}, {4, 0.2f, 4}, 2);
    // Placed exactly on the shelf, whose top is at 2.1, so it settles quickly and has time to fall
    // asleep.
    const BodyId crate = box({0, 2.6f, 0}, {1, 1, 1}, 3, Motion::Dynamic);
    steps(200);  // lands and falls asleep
    const float resting = y(crate);
    ASSERT_TRUE(world_.destroy(shelf));
    // These 20 steps are 0.4 s, enough for a free fall of nearly 0.8 m. A crate left asleep would
    // stay where it was and fail the 0.3 m asked for.
    steps(20);
    EXPECT_LT(y(crate), resting - 0.3f);
}

// --- motion and forces ----------------------------------------------------------

TEST_F(PhysicsWorldTest, BodyCreatedAtRunTimeFalls) {
    // The world is already running when the crate is made. The height must then drop on each of
    // the next ten steps, the first one included.
    steps(10);
    const BodyId crate = box({0, 5, 0}, {1, 1, 1}, 2, Motion::Dynamic);
    float previous = y(crate);
    for (int i = 0; i < 10; ++i) {
        steps(1);
        EXPECT_LT(y(crate), previous);
        previous = y(crate);
    }
}

class SwitchToDynamicTest : public PhysicsWorldTest, public ::testing::WithParamInterface<Motion> {};

// Ten steps of 0.02 s leave a falling body at about -1.96 m/s and 0.2 m lower. The bounds of -1
// m/s and 4.9 m allow for that, while the check before the switch asks for exactly the starting
// height.
TEST_P(SwitchToDynamicTest, GivenABodyItFalls) {
    const BodyId crate = box({0, 5, 0}, {1, 1, 1}, 2, GetParam());
    steps(10);
    EXPECT_FLOAT_EQ(y(crate), 5.0f);
    ASSERT_TRUE(world_.setMotion(crate, Motion::Dynamic));
    EXPECT_EQ(world_.motion(crate), Motion::Dynamic);
    steps(10);
    EXPECT_LT(y(crate), 4.9f);
    EXPECT_LT(world_.linearVelocity(crate)->y, -1.0f);
}

INSTANTIATE_TEST_SUITE_P(From, SwitchToDynamicTest, ::testing::Values(Motion::Static, Motion::Kinematic),
                         [](const auto& info) { return info.param == Motion::Static ? "Static" : "Kinematic"; });

TEST_F(PhysicsWorldTest, DynamicBodyMadeKinematicOrWeightlessStopsFalling) {
    const BodyId crate = box({0, 5, 0}, {1, 1, 1}, 2, Motion::Dynamic);
    steps(10);
    ASSERT_TRUE(world_.setMotion(crate, Motion::Kinematic));
    const float held = y(crate);
    steps(10);
    EXPECT_FLOAT_EQ(y(crate), held);

    ASSERT_TRUE(world_.setMotion(crate, Motion::Dynamic));
    // Velocity is cleared while gravity is switched off below, so any speed left over from the
    // first fall cannot show up as drift.
    ASSERT_TRUE(world_.setLinearVelocity(crate, {0, 0, 0}));
    ASSERT_TRUE(world_.setGravityEnabled(crate, false));
    steps(10);
    EXPECT_NEAR(y(crate), held, 1e-5f);
    ASSERT_TRUE(world_.setGravityEnabled(crate, true));
    steps(10);
    EXPECT_LT(y(crate), held - 0.1f);
}

// One call and the velocity change it must cause. `torque` picks both the family of calls and the
// velocity that is read back; `relative` means the value is given in the body's own axes.
struct ForceCase {
    const char* name;
    bool torque;
    bool relative;
    ForceMode mode;
    glm::vec3 value;
    glm::vec3 expectedChange;  // of linear (m/s) or angular (rad/s) velocity after one 0.02 s step
};

class ForceTest : public PhysicsWorldTest, public ::testing::WithParamInterface<ForceCase> {};

// A 2 kg sphere of radius 0.5 (inertia 0.2 kg·m²), weightless, turned 90° about
// +Y so that its own +X axis is world -Z.
TEST_P(ForceTest, ChangesVelocityAsDocumented) {
    const ForceCase& c = GetParam();
    BodyDef def;
    def.shape = Shape::sphere({0, 0, 0}, 0.5f);
    def.position = {0, 10, 0};
    def.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    def.motion = Motion::Dynamic;
    def.mass = 2.0f;
    def.gravity = false;
    // Turned off so that the angular velocities can be compared with the bare formulas.
    def.angularDamping = 0;
    const BodyId ball = world_.create(def);

    bool applied = false;
    // The flag `applied` holds the call's own answer. A refusal is fatal, since the velocity
    // checks would then say nothing about the mode.
    if (c.torque) {
        applied = c.relative ? world_.addRelativeTorque(ball, c.value, c.mode)
                             : world_.addTorque(ball, c.value, c.mode);
    } else {
        applied = c.relative ? world_.addRelativeForce(ball, c.value, c.mode) : world_.addForce(ball, c.value, c.mode);
    }
    ASSERT_TRUE(applied);
    const auto velocity = [&] { return c.torque ? *world_.angularVelocity(ball) : *world_.linearVelocity(ball); };
    steps(1);
    const glm::vec3 afterOne = velocity();
    EXPECT_NEAR(afterOne.x, c.expectedChange.x, 1e-4f);
    EXPECT_NEAR(afterOne.y, c.expectedChange.y, 1e-4f);
    EXPECT_NEAR(afterOne.z, c.expectedChange.z, 1e-4f);
    steps(1);  // nothing carries over into the next step
    EXPECT_NEAR(glm::length(velocity() - afterOne), 0.0f, 1e-4f);
}

// Force and Acceleration act over the 0.02 s step, Impulse and VelocityChange at once;
// Acceleration and VelocityChange ignore mass. A force of 10 N gives 10 / 2 * 0.02 = 0.1 m/s and
// an impulse of 4 gives 4 / 2 = 2 m/s. A torque of 1 gives 1 / 0.2 * 0.02 = 0.1 rad/s, and a
// torque impulse of 0.1 gives 0.1 / 0.2 = 0.5 rad/s.
INSTANTIATE_TEST_SUITE_P(
    Modes, ForceTest,
    ::testing::Values(ForceCase{"Force", false, false, ForceMode::Force, {10, 0, 0}, {0.1f, 0, 0}},
                      ForceCase{"Acceleration", false, false, ForceMode::Acceleration, {0, 5, 0}, {0, 0.1f, 0}},
                      ForceCase{"Impulse", false, false, ForceMode::Impulse, {4, 0, 0}, {2, 0, 0}},
                      ForceCase{"VelocityChange", false, false, ForceMode::VelocityChange, {0, 0, 3}, {0, 0, 3}},
                      ForceCase{"RelativeForce", false, true, ForceMode::Force, {10, 0, 0}, {0, 0, -0.1f}},
                      ForceCase{"RelativeImpulse", false, true, ForceMode::Impulse, {4, 0, 0}, {0, 0, -2}},
                      ForceCase{"Torque", true, false, ForceMode::Force, {0, 1, 0}, {0, 0.1f, 0}},
                      ForceCase{"TorqueAcceleration", true, false, ForceMode::Acceleration, {0, 0, 10}, {0, 0, 0.2f}},
                      ForceCase{"TorqueImpulse", true, false, ForceMode::Impulse, {0.1f, 0, 0}, {0.5f, 0, 0}},
                      ForceCase{"TorqueVelocityChange", true, false, ForceMode::VelocityChange, {0, 2, 0}, {0, 2, 0}},
                      ForceCase{"RelativeTorqueImpulse", true, true, ForceMode::Impulse, {0.1f, 0, 0}, {0, 0, -0.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

// Static and kinematic bodies answer false rather than throwing, and the steps afterwards show
// that nothing was stored to act later.
TEST_F(PhysicsWorldTest, ForcesOnNonDynamicBodiesAreRefused) {
    const BodyId wall = box({0, 1, 0}, {1, 1, 1}, 2);
    const BodyId mover = box({3, 1, 0}, {1, 1, 1}, 3, Motion::Kinematic);
    for (const BodyId id : {wall, mover}) {
        EXPECT_FALSE(world_.addForce(id, {10, 0, 0}, ForceMode::Impulse));
        EXPECT_FALSE(world_.addTorque(id, {10, 0, 0}));
        EXPECT_FALSE(world_.setLinearVelocity(id, {1, 0, 0}));
    }
    steps(2);
    EXPECT_EQ(*world_.linearVelocity(wall), glm::vec3(0.0f));
    EXPECT_EQ(*world_.linearVelocity(mover), glm::vec3(0.0f));
}

// --- handles and bad definitions ----------------------------------------------------

TEST_F(PhysicsWorldTest, StaleAndNullBodyIdsAreRefused) {
    const BodyId old = box({0, 5, 0}, {1, 1, 1}, 2, Motion::Dynamic);
    ASSERT_TRUE(world_.destroy(old));
    const BodyId reuse = box({3, 5, 0}, {1, 1, 1}, 3, Motion::Dynamic);
    // Fatal, because without slot reuse the rest of the test would not exercise the generation
    // check at all.
    ASSERT_EQ(reuse.slot, old.slot) << "the freed slot is reused, so only the generation tells them apart";

    // Stale and null ids get the same treatment: calls that change something return false, and
    // calls that read return an empty optional.
    for (const BodyId id : {old, BodyId{}}) {
        EXPECT_FALSE(world_.isValid(id));
        EXPECT_FALSE(world_.destroy(id));
        EXPECT_FALSE(world_.setEnabled(id, false));
        EXPECT_FALSE(world_.setPose(id, {0, 0, 0}, kNoRotation));
        EXPECT_FALSE(world_.setMotion(id, Motion::Static));
        EXPECT_FALSE(world_.addForce(id, {1, 0, 0}));
        EXPECT_FALSE(world_.pose(id).has_value());
        EXPECT_FALSE(world_.linearVelocity(id).has_value());
        EXPECT_FALSE(world_.user(id).has_value());
    }
    // The refused calls would have moved this body to the origin, made it static or destroyed it,
    // had the old id reached the shared slot. Its unchanged state shows that they did not.
    EXPECT_TRUE(world_.isValid(reuse));
    EXPECT_EQ(world_.user(reuse), 3u);
    EXPECT_EQ(world_.pose(reuse)->position, glm::vec3(3, 5, 0));
    EXPECT_EQ(world_.motion(reuse), Motion::Dynamic);
}

struct BadBodyCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    void (*spoil)(BodyDef&);
    // The field name that the exception's message has to contain.
    const char* mentions;
};

class BadBodyTest : public PhysicsWorldTest, public ::testing::WithParamInterface<BadBodyCase> {};

TEST_P(BadBodyTest, CreateThrowsNamingTheField) {
    // Starts from a valid definition and lets the case break a single field, so the exception can
    // be traced to that field.
    BodyDef def = boxDef({0, 5, 0}, {1, 1, 1}, 2, Motion::Dynamic);
    GetParam().spoil(def);
    try {
        (void)world_.create(def);
        FAIL() << "accepted";
    } catch (const std::invalid_argument& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("PhysicsWorld::create"), std::string::npos) << message;
        EXPECT_NE(message.find(GetParam().mentions), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Defs, BadBodyTest,
    ::testing::Values(BadBodyCase{"FlatBox", [](BodyDef& d) { d.shape.size.y = 0; }, "size"},
                      BadBodyCase{"NegativeSphere",
                                  [](BodyDef& d) {
                                      d.shape = Shape::sphere({0, 0, 0}, -1);
                                  },
                                  "radius"},
                      BadBodyCase{"CapsuleAxis",
                                  [](BodyDef& d) {
                                      // The axis counts from 0 for X to 2 for Z, so 3 is the first
                                      // value past the range.
                                      d.shape = Shape::capsule({0, 0, 0}, 0.5f, 2, 3);
                                  },
                                  "axis"},
                      BadBodyCase{"MasslessDynamic", [](BodyDef& d) { d.mass = 0; }, "mass"},
                      BadBodyCase{"NanPosition", [](BodyDef& d) { d.position.x = NAN; }, "position"},
                      BadBodyCase{"ZeroRotation", [](BodyDef& d) { d.rotation = glm::quat(0, 0, 0, 0); }, "rotation"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShapeTest, ScaledAppliesTheObjectScale) {
    // The centre is multiplied by the scale per axis, while the size uses its absolute value: 2 *
    // |-1| = 2 and 3 * 0.5 = 1.5. A mirrored object therefore still has a box of positive size.
    const Shape box = Shape::box({1, 0, 0}, {1, 2, 3}).scaled({2, -1, 0.5f});
    EXPECT_EQ(box.centre, glm::vec3(2, 0, 0));
    EXPECT_EQ(box.size, glm::vec3(2, 2, 1.5f));
    // A sphere has a single radius, so it follows the largest of the three factors: 0.5 * 3 = 1.5.
    EXPECT_FLOAT_EQ(Shape::sphere({0, 0, 0}, 0.5f).scaled({1, 3, 2}).radius, 1.5f);
    // The capsule lies along Y. Its height takes that axis's factor, 2 * 3 = 6, and its radius the
    // larger of the other two, 0.5 * 2 = 1.
    const Shape capsule = Shape::capsule({0, 0, 0}, 0.5f, 2, 1).scaled({2, 3, 1});
    EXPECT_FLOAT_EQ(capsule.radius, 1.0f);
    EXPECT_FLOAT_EQ(capsule.height, 6.0f);
}

// --- character controller -------------------------------------------------------

// The floor of PhysicsWorldTest and a 0.4 x 1.8 m character (user 100) standing
// on it at the origin, a skin width above the floor.
class CharacterTest : public PhysicsWorldTest {
protected:
    static constexpr std::uint64_t kHero = 100;
    static constexpr float kRadius = 0.4f;
    static constexpr float kSkin = 0.02f;
    // Height of the capsule's centre when standing on y = 0: half of the 1.8 m height plus the
    // skin gap, 0.92 m in all.
    static constexpr float kStandingY = 0.9f + kSkin;

    void SetUp() override {
        // The floor has to exist before the character is put on it.
        PhysicsWorldTest::SetUp();
        hero_ = character({0, kStandingY, 0});
    }

    // The position is the capsule's centre, not its feet. The limits that the tests below probe
    // are set here rather than left to defaults: steps up to 0.3 m, slopes up to 45 degrees and a
    // 0.02 m skin.
    CharacterId character(glm::vec3 at) {
        CharacterDef def;
        def.position = at;
        def.radius = kRadius;
        def.height = 1.8f;
        def.stepOffset = 0.3f;
        def.slopeLimit = 45.0f;
        def.skinWidth = kSkin;
        def.user = kHero;
        return world_.createCharacter(def);
    }

    // Moves the character back to back without stepping the world, since a move takes effect by
    // itself. Contact events, which come from steps, do not arise here.
    std::vector<MoveResult> walk(glm::vec3 delta, int moves) {
        std::vector<MoveResult> results;
        for (int i = 0; i < moves; ++i) results.push_back(world_.move(hero_, delta));
        return results;
    }

    // Counts the entries for one collider within a single move, which shows whether a move reports
    // a collider twice.
    static int touchesOf(const MoveResult& r, std::uint64_t user) {
        return static_cast<int>(
            std::count_if(r.touches.begin(), r.touches.end(), [&](const CharacterTouch& t) { return t.user == user; }));
    }

    // Needs a live hero_: the position is an optional that is empty once the character has been
    // destroyed.
    glm::vec3 at() const { return *world_.position(hero_); }

    CharacterId hero_;
};

// A wall whose near face is the plane x = 2.
constexpr float kWallFace = 2.0f;
constexpr std::uint64_t kWall = 5;

TEST_F(CharacterTest, WalkingIntoAWallStopsAtItAndTouchesItEveryMove) {
    box({kWallFace + 0.5f, 1.5f, 0}, {1, 3, 10}, kWall);
    // The hero's front starts at x = 0.4, so 1.6 m at 0.1 m a move takes about 16 moves. That is
    // why the first touch must come before move 20, with the rest of the 30 pressing on the wall.
    const glm::vec3 delta{0.1f, -0.05f, 0};
    const std::vector<MoveResult> moves = walk(delta, 30);

    // The number of moves stands for "no touch yet", so a walk that never meets the wall fails the
    // check after the loop.
    std::size_t first = moves.size();
    for (std::size_t i = 0; i < moves.size(); ++i) {
        EXPECT_LE(moves[i].position.x + kRadius, kWallFace) << "move " << i << " went into the wall";
        if (first == moves.size() && touchesOf(moves[i], kWall) > 0) first = i;
    }
    ASSERT_LT(first, 20u) << "never touched the wall";
    // Exactly one touch per move, even though the hero is blocked and pressed to the floor at the
    // same time: repeated contacts with the wall within a move are merged.
    for (std::size_t i = first; i < moves.size(); ++i) EXPECT_EQ(touchesOf(moves[i], kWall), 1) << "move " << i;

    const float gap = kWallFace - (at().x + kRadius);
    EXPECT_GE(gap, 0.0f);
    // The character keeps its skin width away from the wall, with 5 mm of tolerance, and does not
    // come to rest flush against it.
    EXPECT_LE(gap, kSkin + 0.005f);
    const CharacterTouch& touch = *std::find_if(moves.back().touches.begin(), moves.back().touches.end(),
                                                [](const CharacterTouch& t) { return t.user == kWall; });
    EXPECT_NEAR(touch.normal.x, -1.0f, 1e-3f);
    EXPECT_NEAR(touch.point.x, kWallFace, 0.01f);
    // Direction and length describe the move that was asked for, including its downward part, and
    // not the shorter way actually travelled.
    EXPECT_NEAR(glm::length(touch.moveDirection - glm::normalize(delta)), 0.0f, 1e-5f);
    EXPECT_NEAR(touch.moveLength, glm::length(delta), 1e-5f);
    EXPECT_TRUE(moves.back().grounded);
}

TEST_F(CharacterTest, WalkingDiagonallyIntoAWallSlidesAlongIt) {
    box({kWallFace + 0.5f, 1.5f, 0}, {1, 3, 20}, kWall);
    // The front is now at 1.9, a single 0.1 m move short of the wall, so each of the 20 moves has
    // to touch it.
    ASSERT_TRUE(world_.setPosition(hero_, {1.5f, kStandingY, 0}));
    const std::vector<MoveResult> moves = walk({0.1f, -0.05f, 0.1f}, 20);
    for (const MoveResult& m : moves) {
        EXPECT_LE(m.position.x + kRadius, kWallFace);
        EXPECT_EQ(touchesOf(m, kWall), 1);
    }
    // The z parts add up to 20 * 0.1 = 2 m, so no more than 0.2 m may be lost to the wall.
    EXPECT_GT(at().z, 1.8f) << "should keep most of its motion along the wall";
    EXPECT_NEAR(at().y, kStandingY, 0.01f);
}

TEST_F(CharacterTest, GroundedOnTheFloorNotInTheAirNorWhenMovingUp) {
    EXPECT_TRUE(world_.isGrounded(hero_).value());
    EXPECT_TRUE(world_.move(hero_, {0, -0.1f, 0}).grounded);
    EXPECT_NEAR(at().y, kStandingY, 0.005f);
    // Still only 5 cm above the standing height, yet a move with an upward part must not count as
    // grounded, or a jump would end as it starts.
    EXPECT_FALSE(world_.move(hero_, {0, 0.05f, 0}).grounded);

    ASSERT_TRUE(world_.setPosition(hero_, {0, 5, 0}));
    EXPECT_FALSE(world_.isGrounded(hero_).value());
    EXPECT_FALSE(world_.move(hero_, {0, -0.1f, 0}).grounded);
    MoveResult last;
    // From y = 4.9 down to 0.92 takes about 40 moves of 0.1 m. The limit of 60 keeps a character
    // that never lands from looping forever.
    for (int i = 0; i < 60 && !last.grounded; ++i) last = world_.move(hero_, {0, -0.1f, 0});
    EXPECT_TRUE(last.grounded);
    EXPECT_EQ(touchesOf(last, kFloor), 1);
    EXPECT_NEAR(last.position.y, kStandingY, 0.005f);
}

// Each case walks 4 m towards +X in moves of `stride` metres, with a little gravity.
struct ClimbCase {
    const char* name;
    float size;    // step height (m) or slope angle (degrees)
    float stride;  // metres per move
    bool climbs;
};

class CharacterStepTest : public CharacterTest, public ::testing::WithParamInterface<ClimbCase> {};

TEST_P(CharacterStepTest, WalksUpOnlyStepsWithinTheStepOffset) {
    const ClimbCase& c = GetParam();
    box({3, c.size * 0.5f, 0}, {4, c.size, 10}, 6);  // its near edge at x = 1
    // The number of moves follows from the stride: 40 at 0.1 m and 200 at 0.02 m, both covering
    // about 4 m.
    walk({c.stride, -0.05f, 0}, static_cast<int>(4.0f / c.stride));
    if (c.climbs) {
        EXPECT_GT(at().x, 2.0f);
        // Standing on the step raises the centre by the step's height, for example 0.2 + 0.92 =
        // 1.12. The 0.6 m step is twice the step offset, so there the hero must stay in front of
        // the edge at x = 1.
        EXPECT_NEAR(at().y, c.size + kStandingY, 0.01f);
    } else {
        EXPECT_LE(at().x + kRadius, 1.0f);
        EXPECT_NEAR(at().y, kStandingY, 0.01f);
    }
    EXPECT_TRUE(world_.isGrounded(hero_).value());
}

// The capsule's rounded bottom first lands on the step's edge; slow walking
// reaches the edge only a little at a time.
INSTANTIATE_TEST_SUITE_P(Heights, CharacterStepTest,
                         ::testing::Values(ClimbCase{"Low", 0.2f, 0.1f, true},
                                           ClimbCase{"LowSlowWalk", 0.2f, 0.02f, true},
                                           ClimbCase{"Tall", 0.6f, 0.1f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class CharacterSlopeTest : public CharacterTest, public ::testing::WithParamInterface<ClimbCase> {};

TEST_P(CharacterSlopeTest, WalksUpOnlySlopesWithinTheLimit) {
    const ClimbCase& c = GetParam();
    // A 0.2 m slab tilted about Z whose top face rises in +X from the floor at x = 1.
    const float a = glm::radians(c.size);
    // Unit vectors along the slope and out of its top face. From the foot at x = 1 the slab's
    // centre is half its length, 4 m, up the slope and half its thickness, 0.1 m, below the
    // surface. At 30 degrees that is about (4.51, 1.91).
    const glm::vec3 along{std::cos(a), std::sin(a), 0};
    const glm::vec3 up{-std::sin(a), std::cos(a), 0};
    BodyDef ramp = boxDef(glm::vec3(1, 0, 0) + along * 4.0f - up * 0.1f, {8, 0.2f, 10}, 7);
    ramp.rotation = glm::angleAxis(a, glm::vec3(0, 0, 1));
    (void)world_.create(ramp);

    const std::vector<MoveResult> moves = walk({c.stride, -0.05f, 0}, static_cast<int>(4.0f / c.stride));
    if (c.climbs) {
        EXPECT_GT(at().y, kStandingY + 1.0f);
        return;
    }
    // Held at the foot of the slope: not creeping up it step by step.
    for (const MoveResult& m : moves) EXPECT_LE(m.position.y, kStandingY + 0.01f);
    // The hero may lean against the foot of the ramp but not move on over it. The sprint case
    // tries this with 0.3 m strides at 50 degrees, just above the limit of 45.
    EXPECT_LT(at().x, 1.5f);
    EXPECT_NEAR(at().y, kStandingY, 0.005f);
    EXPECT_TRUE(world_.isGrounded(hero_).value());
}

INSTANTIATE_TEST_SUITE_P(Angles, CharacterSlopeTest,
                         ::testing::Values(ClimbCase{"Gentle", 30.0f, 0.1f, true},
                                           ClimbCase{"Steep", 60.0f, 0.1f, false},
                                           ClimbCase{"SteepAtSprint", 50.0f, 0.3f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterTest, TriggersAreReportedNotTouchedAndDoNotBlock) {
    // The volume fills x from 2 to 3, right across the 4 m walk. Getting past 3.5 shows that it
    // does not block.
    trigger({2.5f, 1.5f, 0}, {1, 3, 10}, 8);
    const std::vector<MoveResult> moves = walk({0.1f, -0.05f, 0}, 40);
    EXPECT_GT(at().x, 3.5f);
    bool reported = false;
    for (const MoveResult& m : moves) {
        EXPECT_EQ(touchesOf(m, 8), 0);
        // Triggers come in a list of their own, by user value, while the touches must stay free of
        // them in each of the moves.
        reported = reported || std::find(m.triggers.begin(), m.triggers.end(), 8u) != m.triggers.end();
    }
    EXPECT_TRUE(reported);

    // Standing inside the volume: reported by the move and by the step's contacts.
    ASSERT_TRUE(world_.setPosition(hero_, {2.5f, kStandingY, 0}));
    const MoveResult inside = world_.move(hero_, {0, -0.01f, 0});
    EXPECT_EQ(inside.triggers, (std::vector<std::uint64_t>{8}));
    // The walk above never stepped the world, so this is the first step to see the hero inside the
    // volume and it has to report the beginning.
    const std::vector<ContactEvent> events = steps(1);
    EXPECT_EQ(countEvents(events, ContactEvent::Kind::Begin, 8, kHero), 1);
}

TEST_F(CharacterTest, CapsuleIsSeenByRaysAndDynamicBodies) {
    const std::optional<PhysicsRayHit> hit = world_.raycast({-5, 1, 0}, {1, 0, 0}, 10);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->user, kHero);
    // For a character the roles of the two ids are swapped: the character id is set and the body
    // id is null.
    EXPECT_EQ(hit->character, hero_);
    EXPECT_TRUE(hit->body.isNull());
    EXPECT_NEAR(hit->distance, 5 - kRadius, 2e-3f);

    const BodyId crate = box({0, 3, 0}, {0.5f, 0.5f, 0.5f}, 9, Motion::Dynamic);
    const std::vector<ContactEvent> events = steps(60);
    EXPECT_EQ(countEvents(events, ContactEvent::Kind::Begin, 9, kHero), 1);
    // The top of the head is at 0.92 + 0.9 = 1.82, so a crate resting there has its centre near
    // 2.07. One that slipped off would end up lower than this bound.
    EXPECT_GT(y(crate), kStandingY + 0.9f) << "the crate should rest on the character's head";
}

TEST_F(CharacterTest, MoveLeavesAColliderItWasTeleportedInto) {
    box({kWallFace + 0.5f, 1.5f, 0}, {1, 3, 10}, kWall);
    // Puts the capsule's front at 1.8 + 0.4 = 2.2, 0.2 m deep in the wall. The move after it is
    // almost nothing, so the way out has to come from the move's own correction, sideways and
    // without lifting the hero.
    ASSERT_TRUE(world_.setPosition(hero_, {kWallFace - 0.2f, kStandingY, 0}));
    const MoveResult r = world_.move(hero_, {0, -0.01f, 0});
    EXPECT_LE(r.position.x + kRadius, kWallFace + 1e-3f);
    EXPECT_NEAR(r.position.y, kStandingY, 0.02f);
}

TEST_F(CharacterTest, StaleOrDisabledCharacterIsRefused) {
    ASSERT_TRUE(world_.setEnabled(hero_, false));
    // A disabled character is refused through the result's flag and not by an exception. Its id
    // stays valid, so it can be enabled again and then moves as before.
    EXPECT_TRUE(world_.move(hero_, {1, 0, 0}).refused);
    EXPECT_FALSE(world_.raycast({-5, 1, 0}, {1, 0, 0}, 10).has_value()) << "disabled capsule is not hit";
    ASSERT_TRUE(world_.setEnabled(hero_, true));
    EXPECT_FALSE(world_.move(hero_, {0.1f, 0, 0}).refused);

    const CharacterId old = hero_;
    ASSERT_TRUE(world_.destroy(old));
    // A destroyed id and a null one must behave alike: moves are refused, reads are empty and
    // changes return false.
    for (const CharacterId id : {old, CharacterId{}}) {
        EXPECT_FALSE(world_.isValid(id));
        EXPECT_TRUE(world_.move(id, {1, 0, 0}).refused);
        EXPECT_FALSE(world_.position(id).has_value());
        EXPECT_FALSE(world_.setPosition(id, {0, 0, 0}));
        EXPECT_FALSE(world_.destroy(id));
    }
    // Destroying the character has to remove its capsule from ray queries too, with no step in
    // between.
    EXPECT_FALSE(world_.raycast({-5, 1, 0}, {1, 0, 0}, 10).has_value());
}

TEST_F(CharacterTest, BadCharacterDefinitionsThrowNamingTheField) {
    // Requires std::invalid_argument naming both the call and the field. The definition is passed
    // by value, so the caller's copy stays as it was.
    const auto expectRejected = [&](CharacterDef def, const std::string& field) {
        try {
            (void)world_.createCharacter(def);
            ADD_FAILURE() << field << " accepted";
        } catch (const std::invalid_argument& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("PhysicsWorld::createCharacter"), std::string::npos) << message;
            EXPECT_NE(message.find(field), std::string::npos) << message;
        }
    };
    CharacterDef def;
    def.radius = 0;
    expectRejected(def, "radius");
    // Back to the defaults before the next field is spoilt, so that each definition has only one
    // bad value and the message can name only that one.
    def = {};
    def.height = 0.5f;
    expectRejected(def, "height");
    def = {};
    def.skinWidth = 0.5f;
    expectRejected(def, "skinWidth");
    def = {};
    def.slopeLimit = 90;
    expectRejected(def, "slopeLimit");
}

}  // namespace
}  // namespace hc
