// Navigation on real meshes built from boxes: path queries, agents walking
// around walls and stopping, unreachable goals, disabling, pausing, handles.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/navigation/NavCrowd.h"
#include "platform/navigation/NavMesh.h"

namespace hc {
namespace {

// Builds navigation meshes from boxes or raw triangles, queries them, and steps agents over them
// in fixed frames of a sixtieth of a second. The walled-floor tests share one mesh, built once
// before the first of them, while each test starts with a fresh crowd, so no agent carries over to
// the next. A test adds agents, gives them destinations, then lets simulate() run the frames and
// check positions after each one. The build tests at the end make their own geometry and need no
// crowd; they check the error text as well as the failure.
constexpr float kFrame = 1.0f / 60.0f;
// glm's quaternion constructor takes w first, so this is the identity.
const glm::quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};

// Ignores height, because some targets do not lie on the ground: the closed box's centre is at y =
// 1 while the agent walks at about y = 0.
float distance2D(glm::vec3 a, glm::vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// A 40 x 40 m floor (top at y = 0) split by a wall along z = 0 from the west
// edge to x = 14, leaving a 6 m gap at the east end. South-east stands a
// closed box; north-east a walled courtyard whose floor no one can reach.
class WalledFloorTest : public ::testing::Test {
protected:
    // Has to agree with the wall box in geometry(): its centre x of -3 plus its half length of 17
    // gives 14. Moving one without the other makes insideWall() and the crossing checks test the
    // wrong place.
    static constexpr float kGapStartX = 14.0f;
    static constexpr float kWallHalfThickness = 0.5f;
    static constexpr glm::vec3 kBoxCentre{8.0f, 1.0f, -10.0f};
    static constexpr float kBoxHalf = 2.0f;
    static constexpr glm::vec3 kCourtyardCentre{10.0f, 0.0f, 10.0f};
    static constexpr float kCourtyardHalf = 3.0f;  // inner half size

    // The last argument of addBox() says whether the box counts as ground. Only the floor does;
    // the wall, the closed box and the courtyard walls are obstacles.
    static NavGeometry geometry() {
        NavGeometry g;
        g.addBox({0, -0.25f, 0}, {20, 0.25f, 20}, kNoRotation, true);
        g.addBox({-3, 1.5f, 0}, {17, 1.5f, kWallHalfThickness}, kNoRotation, false);
        g.addBox(kBoxCentre, {kBoxHalf, 1, kBoxHalf}, kNoRotation, false);
        const glm::vec3 c = kCourtyardCentre;
        // The courtyard walls are 0.5 m thick, so their centre lines sit 3.25 m from the middle:
        // the inner faces are at 3 m and the outer ones at 3.5 m. Each wall is 3.5 m in half
        // length, so they overlap at the corners and leave no slit to walk through.
        const float w = kCourtyardHalf + 0.25f;
        g.addBox({c.x, 1, c.z + w}, {w + 0.25f, 1, 0.25f}, kNoRotation, false);
        g.addBox({c.x, 1, c.z - w}, {w + 0.25f, 1, 0.25f}, kNoRotation, false);
        g.addBox({c.x + w, 1, c.z}, {0.25f, 1, w + 0.25f}, kNoRotation, false);
        g.addBox({c.x - w, 1, c.z}, {0.25f, 1, w + 0.25f}, kNoRotation, false);
        return g;
    }

    // Runs once for the whole suite. If the build fails, the assertion reports its error and mesh_
    // stays null.
    static void SetUpTestSuite() {
        NavBuildResult built = NavMesh::build(geometry());
        ASSERT_TRUE(built.ok()) << built.error;
        mesh_ = built.mesh;
    }
    // Lets go of the suite's reference here rather than at program exit.
    static void TearDownTestSuite() { mesh_.reset(); }

    // The 16 is a starting capacity; the crowd can grow past it.
    void SetUp() override { crowd_ = std::make_unique<NavCrowd>(mesh_, 16); }

    // Tests the solid wall itself, not the wider strip that is kept free for the agent's radius. A
    // point at z = 0.6 is therefore outside, though no agent's centre should get that close.
    static bool insideWall(glm::vec3 p) { return p.x < kGapStartX && std::abs(p.z) < kWallHalfThickness; }

    // Steps the crowd for up to `seconds`, calling `each` after every frame;
    // stops early once `done` holds.
    void simulate(float seconds, const std::function<void()>& each = {}, const std::function<bool()>& done = {}) {
        // The crowd moves first and `done` is asked last, so at least one frame runs even when
        // `done` already holds.
        for (float t = 0; t < seconds; t += kFrame) {
            crowd_->update(kFrame);
            if (each) each();
            // An ASSERT inside a callback only leaves that callback. Asking for fatal failures
            // here ends the run at the first bad frame instead of repeating the message for each
            // one that follows.
            if (HasFatalFailure() || (done && done())) return;
        }
    }

    AgentId addAgent(glm::vec3 at, AgentParams params = {}) {
        // The helper returns a value, so it cannot use ASSERT, which needs a void function. A
        // refused agent is reported and the test runs on with an id that the crowd does not know.
        const NavAgentResult added = crowd_->add(at, params);
        EXPECT_TRUE(added.ok()) << added.error;
        return added.id;
    }

    static std::shared_ptr<NavMesh> mesh_;
    std::unique_ptr<NavCrowd> crowd_;
};

// A static member that is not inline needs this one definition outside the class.
std::shared_ptr<NavMesh> WalledFloorTest::mesh_;

TEST_F(WalledFloorTest, PathAcrossTheWallGoesThroughTheGap) {
    const NavPath path = mesh_->findPath({-10, 0, -10}, {-10, 0, 10});
    ASSERT_EQ(path.status, NavPathStatus::Complete);
    // Start, end and at least one bend: a straight line between the two points would cross the
    // wall.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(distance2D(path.corners.front(), {-10, 0, -10}), 0.0f, 0.01f);
    EXPECT_NEAR(distance2D(path.corners.back(), {-10, 0, 10}), 0.0f, 0.01f);
    float eastmost = -100.0f;
    for (std::size_t i = 0; i + 1 < path.corners.size(); ++i) {
        const glm::vec3 a = path.corners[i], b = path.corners[i + 1];
        eastmost = std::max(eastmost, a.x);
        // Samples each segment at steps of a hundredth. The leg from the start to the gap is about
        // 26 m long, so samples lie some 0.26 m apart, close enough not to step over a wall 1 m
        // thick.
        for (float t = 0; t <= 1.0f; t += 0.01f) ASSERT_FALSE(insideWall(glm::mix(a, b, t))) << "segment " << i;
    }
    EXPECT_GT(eastmost, kGapStartX);
}

TEST_F(WalledFloorTest, PointQueries) {
    struct Case {
        const char* what;
        glm::vec3 point;
        bool onMesh;
    };
    const Case cases[] = {
        {"open floor", {-10, 0, -10}, true},
        {"slightly above the floor", {-10, 0.3f, -10}, true},
        {"high above the floor", {-10, 3.0f, -10}, false},
        {"on the wall's footprint", {0, 0, 0}, false},
        {"just beside the wall, within the agent radius", {0, 0, 0.7f}, false},
        {"in the gap", {17, 0, 0}, true},
        {"inside the closed box", kBoxCentre - glm::vec3(0, 1, 0), false},
        {"beyond the floor's edge", {0, 0, 25}, false},
        {"1e30 away", {1e30f, 0, 0}, false},
    };
    // The cases sit on both sides of each limit: 0.3 m above the floor still counts as on it and 3
    // m does not. The point at z = 0.7 is clear of the wall's face at 0.5, but only by 0.2 m, too
    // little for an agent to stand there.
    for (const Case& c : cases) EXPECT_EQ(mesh_->isOnMesh(c.point), c.onMesh) << c.what;

    const std::optional<glm::vec3> onFloor = mesh_->nearestPoint({-10, 1.5f, -10});
    ASSERT_TRUE(onFloor);
    EXPECT_NEAR(onFloor->y, 0.0f, 0.02f);  // on the floor, not a cell above it
    EXPECT_NEAR(distance2D(*onFloor, {-10, 0, -10}), 0.0f, 0.01f);
    // The nearest ground to a point on the wall lies beside it, not under it.
    const std::optional<glm::vec3> byWall = mesh_->nearestPoint({0, 0, 0.1f});
    ASSERT_TRUE(byWall);
    EXPECT_GE(std::abs(byWall->z), kWallHalfThickness);
    // The floor ends at z = 20, so this point is 10 m out, further than the default search box
    // reaches.
    EXPECT_FALSE(mesh_->nearestPoint({0, 0, 30}));
    // Far-out points and boundless search boxes are answered, not overflowed.
    EXPECT_FALSE(mesh_->nearestPoint({-3e9f, 0, 0}));
    // A search box without practical limits must still find the ground right under the point.
    EXPECT_TRUE(mesh_->nearestPoint({-10, 0, -10}, glm::vec3(1e30f)));
    EXPECT_EQ(mesh_->findPath({-10, 0, -10}, {1e30f, 0, 0}).status, NavPathStatus::NoPath);
}

TEST_F(WalledFloorTest, AgentWalksAroundTheWallAndStopsAtItsStoppingDistance) {
    AgentParams params;
    params.stoppingDistance = 1.0f;
    const glm::vec3 target{-10, 0, 10};
    const AgentId id = addAgent({-10, 0, -10}, params);
    ASSERT_TRUE(crowd_->setDestination(id, target));

    glm::vec3 last = *crowd_->position(id);
    float eastmost = last.x;
    simulate(
        40.0f,
        [&] {
            const glm::vec3 p = *crowd_->position(id);
            ASSERT_FALSE(insideWall(p)) << p.x << ", " << p.z;
            // Compares the side of the wall before and after the frame. This also catches an agent
            // that jumps from one side to the other in a single step, which insideWall() would
            // miss because neither position lies in the wall.
            if ((p.z > 0) != (last.z > 0)) {
                ASSERT_GT(std::min(p.x, last.x), kGapStartX) << "crossed the wall";
            }
            eastmost = std::max(eastmost, p.x);
            last = p;
        },
        [&] { return crowd_->hasArrived(id); });
    ASSERT_TRUE(crowd_->hasArrived(id));
    EXPECT_GT(eastmost, kGapStartX);
    EXPECT_NEAR(distance2D(*crowd_->position(id), target), params.stoppingDistance, 0.1f);

    // Arrived means standing: no creeping closer, no circling.
    const glm::vec3 stoppedAt = *crowd_->position(id);
    simulate(3.0f, [&] {
        EXPECT_LT(glm::distance(*crowd_->position(id), stoppedAt), 0.01f);
        EXPECT_LT(glm::length(*crowd_->velocity(id)), 0.01f);
    });
    // Arriving does not drop the path. The remaining distance stays at about the 1 m stopping
    // distance instead of falling to zero.
    EXPECT_TRUE(crowd_->hasPath(id));
    EXPECT_NEAR(*crowd_->remainingDistance(id), params.stoppingDistance, 0.1f);
}

TEST_F(WalledFloorTest, RemainingDistanceFollowsThePathNotTheStraightLine) {
    const AgentId id = addAgent({-10, 0, -10});
    ASSERT_TRUE(crowd_->setDestination(id, {-10, 0, 10}));
    simulate(0.5f);
    ASSERT_TRUE(crowd_->hasPath(id));
    // Straight across is 20 m; round through the gap is about twice that.
    EXPECT_GT(*crowd_->remainingDistance(id), 40.0f);
    // A known agent without a destination reports zero; an unknown id gives no value at all, as
    // the stale id test shows.
    EXPECT_EQ(*crowd_->remainingDistance(addAgent({0, 0, -5})), 0.0f);
}

TEST_F(WalledFloorTest, UnreachableDestinationTakesTheAgentToTheNearestReachablePoint) {
    struct Case {
        const char* what;
        glm::vec3 target;
        float nearest;  // horizontal distance from the target to the closest ground, m
    };
    // Ground is cut back from walls by the agent radius, rounded up to cells.
    const NavBuildSettings built = mesh_->settings();
    // The mesh counts in whole cells, so the margin is too. A radius of 0.5 with cells of 0.3, for
    // example, takes two cells and gives 0.6 m.
    const float radius = std::ceil(built.agentRadius / built.cellSize) * built.cellSize;
    const Case cases[] = {
        {"inside a closed box", kBoxCentre, kBoxHalf + radius},
        {"in a walled courtyard", kCourtyardCentre, kCourtyardHalf + 0.5f + radius},
        {"off the floor", {-5, 0, -30}, 10.0f + radius},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new crowd for each case, so the agent that stopped in the previous one is not in the
        // way.
        crowd_ = std::make_unique<NavCrowd>(mesh_, 4);
        const AgentId id = addAgent({-5, 0, -5});
        // A target that cannot be reached is still accepted, and the agent goes as near as it can.
        ASSERT_TRUE(crowd_->setDestination(id, c.target));
        simulate(40.0f, {}, [&] { return crowd_->hasArrived(id); });
        ASSERT_TRUE(crowd_->hasArrived(id));
        EXPECT_TRUE(crowd_->hasPath(id));
        const float d = distance2D(*crowd_->position(id), c.target);
        EXPECT_GT(d, c.nearest - 0.3f);
        // The agent may halt a stopping distance short of the nearest ground, so the upper limit
        // includes it. The lower limit in the line above fails if the agent got into the box or
        // the courtyard.
        EXPECT_LT(d, c.nearest + AgentParams{}.stoppingDistance + 0.4f);
        const glm::vec3 stoppedAt = *crowd_->position(id);
        simulate(2.0f);
        EXPECT_LT(glm::distance(*crowd_->position(id), stoppedAt), 0.01f);
    }
}

TEST_F(WalledFloorTest, ChasesATargetMovedEveryFrameIncludingBehindTheWall) {
    AgentParams params;
    params.maxSpeed = 5.0f;
    const AgentId id = addAgent({-10, 0, -10}, params);
    // The target runs east along the south side, then round through the gap
    // and back west along the north side, at 2 m/s, re-set every frame.
    const std::vector<glm::vec3> route{{-10, 0, -6}, {17, 0, -6}, {17, 0, 6}, {-5, 0, 6}};
    // Index of the last route point the target has reached; the target is at the end once this is
    // the last index.
    std::size_t leg = 0;
    glm::vec3 target = route[0];
    glm::vec3 last = *crowd_->position(id);
    simulate(
        60.0f,
        [&] {
            if (leg + 1 < route.size()) {
                const glm::vec3 to = route[leg + 1];
                const float step = 2.0f * kFrame;
                // Snaps to the route point when it is within one step (2 m/s for a frame, about
                // 0.033 m). That avoids overshooting, makes the exact comparison below work, and
                // keeps normalize() from being given a zero vector.
                target = glm::distance(target, to) <= step ? to : target + glm::normalize(to - target) * step;
                if (target == to) ++leg;
            }
            ASSERT_TRUE(crowd_->setDestination(id, target));
            const glm::vec3 p = *crowd_->position(id);
            ASSERT_FALSE(insideWall(p));
            if ((p.z > 0) != (last.z > 0)) {
                ASSERT_GT(std::min(p.x, last.x), kGapStartX) << "crossed the wall";
            }
            last = p;
        },
        [&] { return leg + 1 == route.size() && crowd_->hasArrived(id); });
    ASSERT_TRUE(crowd_->hasArrived(id));
    EXPECT_NEAR(distance2D(*crowd_->position(id), route.back()), params.stoppingDistance, 0.15f);
}

TEST_F(WalledFloorTest, CrowdSentToOnePointRingsItAndStandsStill) {
    const glm::vec3 target{-9, 0, -8};
    std::vector<AgentId> ids;
    for (int i = 0; i < 8; ++i) ids.push_back(addAgent({-16.0f + 2.0f * i, 0, -16}));
    for (AgentId id : ids) ASSERT_TRUE(crowd_->setDestination(id, target));
    // Eight agents cannot all stand on one point, so those held off by their neighbours must count
    // as arrived too; otherwise they would push on for ever.
    auto allArrived = [&] {
        return std::all_of(ids.begin(), ids.end(), [&](AgentId id) { return crowd_->hasArrived(id); });
    };
    simulate(20.0f, {}, allArrived);
    ASSERT_TRUE(allArrived()) << "some agents still push towards the goal";
    std::vector<glm::vec3> stoppedAt;
    for (AgentId id : ids) stoppedAt.push_back(*crowd_->position(id));
    const float radius = AgentParams{}.radius;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        EXPECT_LT(distance2D(stoppedAt[i], target), 4.0f) << i;
        // Checks each pair once. Centres may be up to 0.15 m closer than the two radii together,
        // as the crowd only has to settle, not to separate exactly.
        for (std::size_t j = i + 1; j < ids.size(); ++j)
            EXPECT_GT(distance2D(stoppedAt[i], stoppedAt[j]), 2 * radius - 0.15f) << i << " overlaps " << j;
    }
    simulate(2.0f);
    for (std::size_t i = 0; i < ids.size(); ++i)
        EXPECT_LT(glm::distance(*crowd_->position(ids[i]), stoppedAt[i]), 0.05f) << i;
}

// Standing agents look only as far as an overlap can reach: a knot of them
// dropped on top of each other, small ones round a large one, still spreads
// until none overlaps, and then one of them walks off through the rest.
TEST_F(WalledFloorTest, StandingAgentsDroppedOnEachOtherPushApart) {
    AgentParams large;
    large.radius = 1.0f;  // the crowd's largest
    const glm::vec3 centre{-8, 0, -10};
    std::vector<AgentId> ids{addAgent(centre, large)};
    std::vector<float> radii{large.radius};
    for (int i = 0; i < 12; ++i) {
        // Steps of 0.5236 radians are 30 degrees, so twelve small agents form a full ring 0.3 m
        // from the centre. Neighbours start about 0.16 m apart, and all of them stand within the
        // large agent's radius of 1 m.
        const float a = 0.5236f * static_cast<float>(i);
        ids.push_back(addAgent(centre + glm::vec3{0.3f * std::cos(a), 0, 0.3f * std::sin(a)}));
        radii.push_back(AgentParams{}.radius);
    }
    simulate(3.0f);
    for (std::size_t i = 0; i < ids.size(); ++i)
        for (std::size_t j = i + 1; j < ids.size(); ++j)
            EXPECT_GT(distance2D(*crowd_->position(ids[i]), *crowd_->position(ids[j])), radii[i] + radii[j] - 0.15f)
                << i << " overlaps " << j;

    // Agent 3 starts on the north side of the ring (60 degrees round, z about 0.26 above the
    // centre) and this goal lies to the south, so the knot is in its way.
    const glm::vec3 away{-8, 0, -18};
    ASSERT_TRUE(crowd_->setDestination(ids[3], away));
    simulate(10.0f, {}, [&] { return crowd_->hasArrived(ids[3]); });
    EXPECT_TRUE(crowd_->hasArrived(ids[3]));
}

TEST_F(WalledFloorTest, DisabledAgentStandsStillAndResumesWhenEnabled) {
    const glm::vec3 target{5, 0, -15};
    const AgentId id = addAgent({-15, 0, -15});
    ASSERT_TRUE(crowd_->setDestination(id, target));
    simulate(1.0f);
    const glm::vec3 heldAt = *crowd_->position(id);
    ASSERT_GT(glm::length(*crowd_->velocity(id)), 1.0f) << "should be walking before it is disabled";

    ASSERT_TRUE(crowd_->setEnabled(id, false));
    EXPECT_FALSE(crowd_->isEnabled(id));
    // Compared exactly, without a tolerance: a disabled agent must not drift at all, and its
    // velocity must read zero from the first frame.
    simulate(2.0f, [&] {
        EXPECT_EQ(*crowd_->position(id), heldAt);
        EXPECT_EQ(*crowd_->velocity(id), glm::vec3(0.0f));
    });

    ASSERT_TRUE(crowd_->setEnabled(id, true));
    // No new setDestination() call: the destination given before the agent was disabled has to
    // survive.
    simulate(20.0f, {}, [&] { return crowd_->hasArrived(id); });
    EXPECT_TRUE(crowd_->hasArrived(id));
    EXPECT_NEAR(distance2D(*crowd_->position(id), target), AgentParams{}.stoppingDistance, 0.1f);
}

TEST_F(WalledFloorTest, PausedOrStoppedAgentsDoNotMove) {
    const AgentId walker = addAgent({-15, 0, -15});
    const AgentId stopped = addAgent({-15, 0, -12});
    ASSERT_TRUE(crowd_->setDestination(walker, {5, 0, -15}));
    ASSERT_TRUE(crowd_->setDestination(stopped, {5, 0, -12}));
    simulate(1.0f);
    const glm::vec3 at = *crowd_->position(walker);
    const glm::vec3 velocity = *crowd_->velocity(walker);
    // A step of zero, less than zero or not a number must change nothing. The velocity is kept as
    // well, so a walking agent carries on at its pace after a pause.
    for (float dt : {0.0f, -kFrame, std::nanf("")}) crowd_->update(dt);
    EXPECT_EQ(*crowd_->position(walker), at);
    EXPECT_EQ(*crowd_->velocity(walker), velocity);

    ASSERT_TRUE(crowd_->stop(stopped));
    // Checked before any further update: stop() drops the path and clears the velocity at once.
    EXPECT_FALSE(crowd_->hasPath(stopped));
    EXPECT_EQ(*crowd_->velocity(stopped), glm::vec3(0.0f));
    const glm::vec3 stoppedAt = *crowd_->position(stopped);
    simulate(1.0f);
    EXPECT_LT(glm::distance(*crowd_->position(stopped), stoppedAt), 0.01f);
}

TEST_F(WalledFloorTest, TeleportKeepsTheDestination) {
    const glm::vec3 target{-10, 0, 10};
    const AgentId id = addAgent({-10, 0, -10});
    ASSERT_TRUE(crowd_->setDestination(id, target));
    simulate(0.5f);
    // Moves the agent past the wall. The rest of the way must then be planned from the new place,
    // because the old route through the gap is far too long for the 3 s allowed below.
    ASSERT_TRUE(crowd_->teleport(id, {-10, 0, 5}));
    EXPECT_NEAR(distance2D(*crowd_->position(id), {-10, 0, 5}), 0.0f, 0.01f);
    // From the north side it is 5 m straight on, well under the way round.
    simulate(3.0f, {}, [&] { return crowd_->hasArrived(id); });
    EXPECT_TRUE(crowd_->hasArrived(id));
    // The floor ends at z = 20, so there is no ground at this point and the teleport is refused.
    EXPECT_FALSE(crowd_->teleport(id, {0, 0, 40}));
}

TEST_F(WalledFloorTest, StaleAndForeignIdsAreRefused) {
    const AgentId gone = addAgent({-10, 0, -10});
    ASSERT_TRUE(crowd_->remove(gone));
    const AgentId reused = addAgent({-12, 0, -10});  // takes the freed slot
    // The slot is the same but the ids differ, which is how the old id can be told from the new
    // one.
    ASSERT_NE(reused, gone);

    // One id that was removed, one default id and one that this crowd never gave out. Each call
    // must refuse all three without touching the agent that is there.
    for (const AgentId& id : {gone, AgentId{}, AgentId{99, 1}}) {
        EXPECT_FALSE(crowd_->contains(id));
        EXPECT_FALSE(crowd_->remove(id));
        EXPECT_FALSE(crowd_->setParams(id, {}));
        EXPECT_FALSE(crowd_->setDestination(id, {0, 0, -10}));
        EXPECT_FALSE(crowd_->stop(id));
        EXPECT_FALSE(crowd_->setEnabled(id, false));
        EXPECT_FALSE(crowd_->teleport(id, {0, 0, -10}));
        EXPECT_FALSE(crowd_->position(id));
        EXPECT_FALSE(crowd_->velocity(id));
        EXPECT_FALSE(crowd_->remainingDistance(id));
        EXPECT_FALSE(crowd_->hasPath(id));
    }
    // Nothing done through the stale id reached the agent now in its slot.
    EXPECT_TRUE(crowd_->isEnabled(reused));
    EXPECT_FALSE(crowd_->hasPath(reused));
    // The refused remove() calls must not lower the count either.
    EXPECT_EQ(crowd_->agentCount(), 1u);
}

TEST_F(WalledFloorTest, BadAgentsAreRejectedWithTheReason) {
    struct Case {
        const char* what;
        glm::vec3 at;
        AgentParams params;
        const char* mentions;
    };
    AgentParams noRadius, negativeSpeed, tooWide, nanStop;
    noRadius.radius = 0.0f;
    negativeSpeed.maxSpeed = -1.0f;
    tooWide.radius = 5.0f;
    nanStop.stoppingDistance = std::nanf("");
    const Case cases[] = {
        {"off the mesh", {0, 0, 40}, {}, "walkable ground"},
        {"not a number", {std::nanf(""), 0, 0}, {}, "position"},
        {"zero radius", {-10, 0, -10}, noRadius, "radius"},
        {"negative speed", {-10, 0, -10}, negativeSpeed, "maxSpeed"},
        {"wider than the crowd allows", {-10, 0, -10}, tooWide, "maxAgentRadius"},
        {"stopping distance not a number", {-10, 0, -10}, nanStop, "stoppingDistance"},
    };
    for (const Case& c : cases) {
        const NavAgentResult r = crowd_->add(c.at, c.params);
        EXPECT_FALSE(r.ok()) << c.what;
        // The error has to name the setting or condition at fault, not just report a failure.
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << c.what << ": " << r.error;
        // A failed add() must not hand back an id that works.
        EXPECT_FALSE(crowd_->contains(r.id)) << c.what;
    }
    EXPECT_EQ(crowd_->agentCount(), 0u);
    const AgentId id = addAgent({-10, 0, -10});
    // Changing an agent's settings goes through the same check on the radius as adding one, and a
    // destination must be finite like a starting position.
    EXPECT_FALSE(crowd_->setParams(id, noRadius));
    EXPECT_FALSE(crowd_->setDestination(id, {std::nanf(""), 0, 0}));
}

TEST_F(WalledFloorTest, CrowdGrowsPastItsCapacityKeepingEveryAgent) {
    // Room for two, so adding six forces the crowd to grow.
    crowd_ = std::make_unique<NavCrowd>(mesh_, 2);
    std::vector<AgentId> ids;
    for (int i = 0; i < 6; ++i) {
        ids.push_back(addAgent({-15.0f + 2.0f * i, 0, -15}));
        ASSERT_TRUE(crowd_->setDestination(ids.back(), {-15.0f + 2.0f * i, 0, -5}));
        // Lets the agents already added walk a little before the next one comes, so the growth
        // happens in mid-walk. Their ids, positions and destinations must all come through it.
        simulate(0.2f);
    }
    EXPECT_GE(crowd_->capacity(), 6);
    simulate(10.0f);
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(crowd_->hasArrived(ids[i])) << i;
        // The agents walk in parallel lanes 2 m apart, each straight north to its own goal. The
        // 0.5 is the default stopping distance written out, so a change to that default has to be
        // made here too.
        EXPECT_NEAR(distance2D(*crowd_->position(ids[i]), {-15.0f + 2.0f * i, 0, -5}), 0.5f, 0.15f) << i;
    }
}

// A 20 x 20 m floor at y = 0 as two triangles; wound up (counter-clockwise
// seen from above) unless `faceDown`.
NavGeometry triangleFloor(bool faceDown = false) {
    NavGeometry g;
    g.vertices = {{-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}, {10, 0, -10}};
    // For the first triangle, edge (0, 0, 20) crossed with edge (20, 0, 20) gives a normal of +400
    // along y, so it faces up. Swapping the last two indices of each triangle turns it over.
    g.indices = faceDown ? std::vector<int>{0, 2, 1, 0, 3, 2} : std::vector<int>{0, 1, 2, 0, 2, 3};
    // One area for each triangle, not for each vertex.
    g.areas = {NavArea::Walkable, NavArea::Walkable};
    return g;
}

TEST(NavMeshBuild, BadInputIsReportedNotBuilt) {
    struct Case {
        const char* what;
        NavGeometry geometry;
        NavBuildSettings settings;
        const char* mentions;
    };
    NavGeometry floor;
    floor.addBox({0, -0.25f, 0}, {10, 0.25f, 10}, kNoRotation, true);
    NavGeometry flatBox;
    flatBox.addBox({0, -0.25f, 0}, {10, -0.25f, 10}, kNoRotation, true);
    NavGeometry obstaclesOnly;
    obstaclesOnly.addBox({0, 1, 0}, {10, 1, 10}, kNoRotation, false);
    NavGeometry tilted;  // walkable, but 70 degrees steep
    tilted.addBox({0, 0, 0}, {5, 0.25f, 5}, glm::angleAxis(glm::radians(70.0f), glm::vec3(1, 0, 0)), true);
    NavGeometry narrow;  // a beam thinner than an agent
    // The beam is 0.6 m wide. Once the agent's radius is taken off both edges, nothing is left to
    // stand on.
    narrow.addBox({0, -0.25f, 0}, {10, 0.25f, 0.3f}, kNoRotation, true);
    NavGeometry ragged = triangleFloor();
    // Leaves five indices, which do not make whole triangles.
    ragged.indices.pop_back();
    NavGeometry badIndex = triangleFloor();
    badIndex.indices[4] = 1000;
    NavGeometry missingArea = triangleFloor();
    missingArea.areas.pop_back();
    NavGeometry notFinite = triangleFloor();
    notFinite.vertices[2].y = std::nanf("");
    NavBuildSettings zeroCell;
    zeroCell.cellSize = 0.0f;
    NavBuildSettings flatAgent;
    flatAgent.agentHeight = 0.1f;
    // Starts as a copy of the good floor, so the bad box is the second one and the error must
    // point to boxes[1].
    NavGeometry farBox = floor;  // a walkable box far out of any city
    farBox.addBox({1e30f, 0, 0}, {1, 0.25f, 1}, kNoRotation, true);
    NavGeometry hugeBox = floor;
    hugeBox.addBox({0, -1, 0}, {1e30f, 0.25f, 1}, kNoRotation, true);
    NavGeometry farVertex = triangleFloor();
    farVertex.vertices[1].z = -3e9f;
    NavBuildSettings dustCells;
    dustCells.cellSize = 1e-7f;
    NavBuildSettings highClimb;
    highClimb.agentMaxClimb = 1e30f;

    const Case cases[] = {
        {"empty geometry", {}, {}, "empty"},
        {"only obstacles", obstaclesOnly, {}, "walkable"},
        {"walkable but too steep", tilted, {}, "walkable"},
        {"walkable triangles facing down", triangleFloor(true), {}, "walkable"},
        {"ground too narrow for the agent", narrow, {}, "walkable"},
        {"indices not in threes", ragged, {}, "multiple of 3"},
        {"index past the vertices", badIndex, {}, "vertex 1000"},
        {"box with a negative half extent", flatBox, {}, "boxes[0]"},
        {"an area missing", missingArea, {}, "areas"},
        {"vertex not a number", notFinite, {}, "vertices[2]"},
        {"zero cell size", floor, zeroCell, "cellSize"},
        {"agent lower than three cells", floor, flatAgent, "agentHeight"},
        {"walkable box at 1e30", farBox, {}, "boxes[1] (centre 1e+30 0 0, half extents 1 0.25 1) reaches out of range"},
        {"box 1e30 wide", hugeBox, {}, "boxes[1]"},
        {"vertex 3e9 away", farVertex, {}, "vertices[1] at"},
        {"cells too small to count", floor, dustCells, "cellSize must be >= 0.001 m"},
        {"climb of 1e30", floor, highClimb, "agentMaxClimb must each be under"},
    };
    for (const Case& c : cases) {
        const NavBuildResult r = NavMesh::build(c.geometry, c.settings);
        EXPECT_FALSE(r.ok()) << c.what;
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << c.what << ": " << r.error;
    }
    // The unchanged floor and triangles do build, so the failures above come from the one thing
    // altered in each case.
    EXPECT_TRUE(NavMesh::build(floor).ok());
    EXPECT_TRUE(NavMesh::build(triangleFloor()).ok());
}

TEST(NavMeshBuild, RampsAreWalkableUpToTheMaxSlope) {
    struct Case {
        float degrees;
        bool walkable;
    };
    // The angles lie on both sides of the default slope limit, which must fall between 40 and 50
    // degrees.
    for (const Case c : {Case{20.0f, true}, Case{40.0f, true}, Case{50.0f, false}, Case{70.0f, false}}) {
        NavGeometry g;
        g.addBox({0, -0.25f, 0}, {10, 0.25f, 10}, kNoRotation, true);
        // A 6 m wide ramp rising eastwards from the floor, its middle at x = 0.
        const glm::quat tilt = glm::angleAxis(glm::radians(c.degrees), glm::vec3(0, 0, 1));
        // Half the length along the slope, chosen so the ramp covers about 3 m to each side of x =
        // 0. At 40 degrees that is 3 / 0.766 = 3.92 m.
        const float half = 3.0f / std::cos(glm::radians(c.degrees));
        // Sets the height so that the ramp's low end meets the floor. At 40 degrees the centre is
        // at 2.52 - 0.2 = 2.32 m and the top surface begins about 0.05 m below the floor, so no
        // step is left at the foot.
        const glm::vec3 centre{0, 3.0f * std::tan(glm::radians(c.degrees)) - 0.2f, 0};
        g.addBox(centre, {half, 0.2f, 3}, tilt, true);
        const NavBuildResult r = NavMesh::build(g);
        // The build succeeds even for the steep ramps, since the flat floor is still walkable;
        // only the ramp's own surface may be missing.
        ASSERT_TRUE(r.ok()) << r.error;
        // Goes from the box's centre to its top face along the tilted normal, because the top is
        // not straight above the centre.
        const glm::vec3 onRamp = centre + tilt * glm::vec3(0, 0.2f, 0);
        EXPECT_EQ(r.mesh->isOnMesh(onRamp), c.walkable) << c.degrees << " degrees";
    }
}

TEST(NavMeshBuild, WallsThinnerThanACellStillBlock) {
    for (float yaw : {0.0f, 30.0f, 90.0f}) {
        const glm::quat turn = glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0));
        NavGeometry g;
        g.addBox({0, -0.25f, 0}, {20, 0.25f, 20}, kNoRotation, true);
        // The wall is 80 m long, so it passes the edges of the 40 m floor at each of the angles
        // and there is no way round its ends.
        g.addBox({0, 1, 0}, {40, 1, 0.05f}, turn, false);  // 10 cm thick, right across the floor
        const NavBuildResult r = NavMesh::build(g);
        ASSERT_TRUE(r.ok()) << r.error;
        // The two points turn with the wall and stay 8 m from it on opposite sides.
        const NavPath path = r.mesh->findPath(turn * glm::vec3(0, 0, -8), turn * glm::vec3(0, 0, 8));
        // Partial means the path comes as near as it can without reaching the goal. Complete here
        // would mean the wall had leaked.
        EXPECT_EQ(path.status, NavPathStatus::Partial) << yaw << " degrees";
    }
}

TEST(NavMeshBuild, LargeCityIsTiled) {
    NavGeometry g;
    g.addBox({0, -0.5f, 0}, {250, 0.5f, 250}, kNoRotation, true);
    g.addBox({100, 10, 100}, {20, 10, 20}, kNoRotation, false);
    const NavBuildResult r = NavMesh::build(g);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_GT(r.mesh->tileCount(), 100);
    // A path across many tiles, round the building.
    const NavPath path = r.mesh->findPath({-240, 0, -240}, {130, 0, 130});
    ASSERT_EQ(path.status, NavPathStatus::Complete);
    EXPECT_NEAR(distance2D(path.corners.back(), {130, 0, 130}), 0.0f, 0.01f);
    // The floor goes on under the building, but the obstacle must remove it from the walkable
    // ground.
    EXPECT_FALSE(r.mesh->isOnMesh({100, 0, 100}));
}

}  // namespace
}  // namespace hc
