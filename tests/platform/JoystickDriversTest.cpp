// The joystick kit's drivers on real scenes: the hero, the car, the
// helicopter and the tank, moved by held sticks through real physics.
#include <cmath>
#include <optional>
#include <ostream>

#include "platform/kits/JoystickCarDriver.h"
#include "platform/kits/JoystickCharacterDriver.h"
#include "platform/kits/JoystickHelicopterDriver.h"
#include "platform/kits/JoystickKit.h"
#include "platform/kits/JoystickTankDriver.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/ui/Camera.h"
#include "tests/EngineTestSupport.h"

namespace hc::test {
namespace {

// Holds named sticks on the kit, runs the world for a stretch of simulated time and compares how
// far the driven object moved and turned with speeds worked out from the driver settings. The
// fixture builds the ground, walls, camera, hero and car; an object gets its components first,
// then enters the scene, and usually settles for some frames before it is measured. A hold or
// release counts only from the next frame, so tests that need steady motion run a little before
// taking their starting position. Horizontal distances go through this function, which drops the
// height so that settling or falling does not count as travel.
Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }

// Signed difference of two yaws in degrees, -180..180.
float yawDelta(float from, float to) { return wrapAngle(to - from); }

class JoystickDrivers : public WorldFixture {
protected:
    JoystickKit& kit() { return world->service<JoystickKit>(); }
    // Rounds instead of truncating: a float quotient such as 49.9999 must give 50 frames, not 49.
    void seconds(float s) { frames(static_cast<int>(std::lround(s / world->frameStep()))); }

    // The box is 1 m thick and centred at -0.5, so its top face lies at y = 0, the height that the
    // tests expect of anything standing on it.
    SceneObject& ground() { return box("ground", {0, -0.5f, 0}, {200, 1, 200}); }
    // `size` is the full edge length and `pos` the centre, so a box 0.5 m thick at z = 3 has its
    // near face at 2.75. It gets a collider but no physics body.
    SceneObject& box(const std::string& name, Vec3 pos, Vec3 size) {
        SceneObject& o = scene().createObject(name);
        o.setPosition(pos);
        o.add<BoxCollider>().size = size;
        scene().enter(o);
        return o;
    }
    void camera(float yaw) {
        SceneObject& o = scene().createObject("Main Camera");
        o.setTag("MainCamera");
        o.setPosition({0, 5, -10});
        // Only the yaw should steer the hero. A driver that used the tilted view direction
        // unflattened would walk at about 5 × cos 20° = 4.7 m/s, outside the 0.25 tolerance of the
        // walk test.
        o.setEulerAngles({20, yaw, 0});
        o.add<Camera>();
        scene().enter(o);
    }
    // A hero standing on the ground at `pos`, settled for a few frames.
    SceneObject& hero(Vec3 pos = {0, 0, 0}) {
        SceneObject& o = scene().createObject("hero");
        o.setPosition(pos);
        o.add<CharacterController>();
        o.add<JoystickCharacterDriver>();
        scene().enter(o);
        frames(5);
        return o;
    }
    // A 2 x 1 x 4 m box car of 100 kg resting on the ground.
    SceneObject& car() {
        SceneObject& o = scene().createObject("car");
        // Half the height of the 1 m box, so the car starts with its underside exactly on the
        // ground instead of dropping or overlapping.
        o.setPosition({0, 0.5f, 0});
        o.add<BoxCollider>().size = {2, 1, 4};
        o.add<PhysicsBody>().mass = 100;
        // A stick name of the test's own, so the car moves only if the driver goes by this field.
        o.add<JoystickCarDriver>().joystick = "CarStick";
        scene().enter(o);
        frames(30);
        return o;
    }
};

// --- hero -------------------------------------------------------------------

struct WalkCase {
    const char* name;
    Vec2 stick;
    std::optional<float> cameraYaw;  // none: no main camera, world axes
    Vec3 direction;                  // expected walking direction once turned
    float facing;                    // expected yaw, degrees
    float speed;                     // expected m/s (moveSpeed 5 × deflection)
};

void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

class JoystickDriversWalk : public JoystickDrivers, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(JoystickDriversWalk, HeroTurnsToTheStickAndWalksThatWay) {
    const WalkCase& c = GetParam();
    ground();
    // Without this call the scene gets no main camera, which is the case where the stick is read
    // along the world axes.
    if (c.cameraYaw) camera(*c.cameraYaw);
    SceneObject& h = hero();
    kit().hold("MoveJoystick", c.stick);
    // The longest turn the short way round is 180 degrees, half a second at that speed. Measuring
    // starts only afterwards, so the curve walked while turning stays out of the result.
    seconds(1);  // long enough for any turn at 360 degrees/s
    const Vec3 from = h.position();
    seconds(0.5f);
    const Vec3 step = flat(h.position() - from);
    // Must stop the test here: normalising a zero step below would give NaN.
    ASSERT_GT(glm::length(step), 0.1f) << "did not walk";
    // A dot product above 0.99 allows about 8 degrees between the path and the expected direction.
    EXPECT_GT(glm::dot(glm::normalize(step), c.direction), 0.99f) << "walked along " << step.x << " " << step.z;
    EXPECT_NEAR(glm::length(step) / 0.5f, c.speed, 0.25f);
    // Compared through the wrapped difference, so a yaw of -90 equals 270 and 359.9 is close to 0.
    EXPECT_NEAR(yawDelta(c.facing, h.eulerAngles().y), 0, 1);
    EXPECT_NEAR(h.position().y, 0, 0.1f) << "stays on the ground";
}

// The expected values follow from the stick: (0, -0.5) gives 0.5 × 5 = 2.5 m/s, while (1, 1) has
// length 1.41 but still walks at 5. With a camera the directions turn by its yaw: stick right is
// 90 degrees, plus a camera yaw of 180 gives 270, which is -X.
INSTANTIATE_TEST_SUITE_P(
    JoystickDrivers, JoystickDriversWalk,
    ::testing::Values(WalkCase{"Up", {0, 1}, std::nullopt, {0, 0, 1}, 0, 5},
                      WalkCase{"Right", {1, 0}, std::nullopt, {1, 0, 0}, 90, 5},
                      WalkCase{"Left", {-1, 0}, std::nullopt, {-1, 0, 0}, 270, 5},
                      WalkCase{"HalfDown", {0, -0.5f}, std::nullopt, {0, 0, -1}, 180, 2.5f},
                      WalkCase{"DiagonalNoFaster", {1, 1}, std::nullopt, {0.7071f, 0, 0.7071f}, 45, 5},
                      WalkCase{"UpSeenByACameraFacingX", {0, 1}, 90.0f, {1, 0, 0}, 90, 5},
                      WalkCase{"RightSeenByACameraFacingBack", {1, 0}, 180.0f, {-1, 0, 0}, 270, 5}),
    [](const auto& info) { return std::string(info.param.name); });

// At 90 degrees/s half a second gives 45 degrees, with 3 to spare for the start. After 1.5 s an
// unlimited turn would stand at 135, so the second check shows that it ends at 90.
TEST_F(JoystickDrivers, HeroTurnsAtHisTurnSpeed) {
    ground();
    SceneObject& h = hero();
    h.get<JoystickCharacterDriver>()->turnSpeed = 90;
    kit().hold("MoveJoystick", {1, 0});
    seconds(0.5f);
    EXPECT_NEAR(h.eulerAngles().y, 45, 3) << "half way round after half a second";
    seconds(1);
    EXPECT_NEAR(h.eulerAngles().y, 90, 0.5f) << "stops turning at the stick direction";
}

TEST_F(JoystickDrivers, ReleasedHeroStopsAndOnlyFalls) {
    ground();
    SceneObject& h = hero();
    kit().hold("MoveJoystick", {0, 1});
    seconds(0.5f);
    kit().release("MoveJoystick");
    frames(1);  // the release reaches the kit at the start of this frame
    const Vec3 stopped = h.position();
    seconds(1);
    EXPECT_LT(glm::distance(stopped, h.position()), 1e-3f) << "kept walking after release";

    SceneObject& jumper = scene().createObject("jumper");
    jumper.setPosition({10, 3, 10});
    jumper.add<CharacterController>();
    jumper.add<JoystickCharacterDriver>();
    scene().enter(jumper);
    seconds(0.3f);
    // The bound is the drop after only 0.2 s, 0.5 × 9.81 × 0.04 = 0.2 m, although 0.3 s have
    // passed; the difference leaves room for the first frames.
    EXPECT_LT(jumper.position().y, 3 - 0.5f * 9.81f * 0.2f * 0.2f) << "falls under gravity";
    seconds(2);
    EXPECT_NEAR(jumper.position().y, 0, 0.1f) << "lands on the ground";
    EXPECT_LT(glm::length(flat(jumper.position() - Vec3(10, 0, 10))), 1e-3f) << "falls straight down";
}

TEST_F(JoystickDrivers, HeroSlidesAlongAWallInsteadOfPassingIt) {
    ground();
    box("wall", {0, 1, 3}, {40, 2, 0.5f});  // face at z = 2.75
    SceneObject& h = hero();
    const float radius = h.get<CharacterController>()->radius;
    kit().hold("MoveJoystick", {0, 1});
    seconds(2);
    // Position plus radius is the hero's foremost point. It may pass the face at 2.75 by 1 cm at
    // most, and the next check wants it within 15 cm of the wall.
    EXPECT_LT(h.position().z + radius, 2.76f) << "walked through the wall";
    EXPECT_GT(h.position().z + radius, 2.6f) << "stopped short of the wall";
    // The diagonal counts as length 1, so the part along the wall is 5 × 0.707 = 3.5 m/s. The 2 m
    // asked for after one second leave time to turn.
    kit().hold("MoveJoystick", {1, 1});  // half into the wall, half along it
    const float x = h.position().x;
    seconds(1);
    EXPECT_GT(h.position().x - x, 2) << "slides along the wall";
    EXPECT_LT(h.position().z + radius, 2.76f);
}

// Each case changes one thing that must keep the hero still and leaves the other two normal, so a
// failure names its cause.
struct FrozenCase {
    const char* name;
    float timeScale;
    bool driverEnabled;
    const char* stick;  // the stick held
};

void PrintTo(const FrozenCase& c, std::ostream* os) { *os << c.name; }

class JoystickDriversFrozen : public JoystickDrivers, public ::testing::WithParamInterface<FrozenCase> {};

TEST_P(JoystickDriversFrozen, HeroStandsStill) {
    const FrozenCase& c = GetParam();
    ground();
    SceneObject& h = hero();
    h.get<JoystickCharacterDriver>()->setEnabled(c.driverEnabled);
    world->setTimeScale(c.timeScale);
    kit().hold(c.stick, {1, 1});
    const Vec3 before = h.position();
    const float yaw = h.eulerAngles().y;
    // Yaw is checked as well as position, because a driver could stop the walking and still turn
    // the hero to the stick.
    frames(30);
    EXPECT_LT(glm::distance(before, h.position()), 1e-4f);
    EXPECT_NEAR(yaw, h.eulerAngles().y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(JoystickDrivers, JoystickDriversFrozen,
                         ::testing::Values(FrozenCase{"TimeScaleZero", 0, true, "MoveJoystick"},
                                           FrozenCase{"DriverDisabled", 1, false, "MoveJoystick"},
                                           FrozenCase{"OtherStickHeld", 1, true, "RightJoystick"}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- car --------------------------------------------------------------------

TEST_F(JoystickDrivers, CarAcceleratesAlongItsNoseUpToItsTopSpeed) {
    ground();
    SceneObject& c = car();
    PhysicsBody& body = *c.get<PhysicsBody>();
    c.get<JoystickCarDriver>()->maxSpeed = 8;
    kit().hold("CarStick", {0, 1});
    seconds(0.5f);
    const float early = body.velocity().z;
    EXPECT_GT(early, 1) << "throttle pushes the car forward";
    seconds(0.5f);
    // Speed must still be rising in the second half second, so the car builds it up under throttle
    // and is not simply set to its top speed.
    EXPECT_GT(body.velocity().z, early) << "keeps accelerating";
    EXPECT_NEAR(c.position().x, 0, 0.05f);
    seconds(4);
    // The half metre per second above maxSpeed is tolerance. Together with the next check it puts
    // the settled speed between 7 and 8.5 m/s for a limit of 8.
    EXPECT_LT(glm::length(body.velocity()), 8.5f) << "no drive above maxSpeed";
    EXPECT_GT(body.velocity().z, 7);

    kit().hold("CarStick", {0, -1});
    // Long enough to lose the forward speed of 7 m/s or more first and then gather speed
    // backwards.
    seconds(3);
    EXPECT_LT(body.velocity().z, -1) << "reverse throttle brakes, then backs up";
}

TEST_F(JoystickDrivers, CarTurnsOnlyWhileMovingAndFollowsItsNose) {
    ground();
    SceneObject& c = car();
    PhysicsBody& body = *c.get<PhysicsBody>();
    // Full steering without throttle: the car stands, so its heading must not change.
    kit().hold("CarStick", {1, 0});
    seconds(1);
    EXPECT_NEAR(yawDelta(0, c.eulerAngles().y), 0, 0.5f) << "turned at standstill";

    // Gets the car rolling straight ahead, so the turn measured next starts from a yaw near 0.
    kit().hold("CarStick", {0, 1});
    seconds(1);
    kit().hold("CarStick", {1, 1});
    seconds(0.5f);
    const float turned = yawDelta(0, c.eulerAngles().y);
    EXPECT_GT(turned, 15) << "full right lock while rolling turns right";
    // 46 degrees in half a second allows a turning rate of at most 92 degrees/s.
    EXPECT_LT(turned, 46) << "no faster than steerSpeed";
    const Vec3 v = flat(body.velocity());
    ASSERT_GT(glm::length(v), 1);
    // At 0.98 the velocity may be about 11 degrees off the nose. A body that was only rotated
    // would keep its old direction of travel and fail.
    EXPECT_GT(glm::dot(glm::normalize(v), glm::normalize(flat(c.forward()))), 0.98f)
        << "slides sideways instead of following its heading";
}

TEST_F(JoystickDrivers, CarTyresStopASidewaysSlide) {
    ground();
    SceneObject& c = car();
    PhysicsBody& body = *c.get<PhysicsBody>();
    kit().hold("CarStick", {0, 1});
    seconds(0.5f);
    // The car faces +Z, so +X is straight across its tyres. Adding to the velocity keeps the
    // forward part, which is checked separately below.
    body.setVelocity(body.velocity() + Vec3(6, 0, 0));  // a shove from the side
    seconds(0.25f);
    // From 6 to 1.5 m/s in a quarter second takes a sideways deceleration of at least 18 m/s².
    EXPECT_LT(std::abs(body.velocity().x), 1.5f) << "slides on like on ice";
    EXPECT_GT(body.velocity().z, 3) << "still drives forward";
}

TEST_F(JoystickDrivers, ReleasedCarSlowsToAStop) {
    ground();
    SceneObject& c = car();
    PhysicsBody& body = *c.get<PhysicsBody>();
    kit().hold("CarStick", {0, 1});
    seconds(1.5f);
    const float cruising = glm::length(body.velocity());
    // Without real speed to lose, the comparisons below would say nothing about braking.
    ASSERT_GT(cruising, 3);
    kit().release("CarStick");
    seconds(0.5f);
    const float coasting = glm::length(body.velocity());
    // With 5 m/s before the release, for example, this wants less than 4 half a second later, and
    // the next check wants the car still rolling.
    EXPECT_LT(coasting, cruising * 0.8f);
    EXPECT_GT(coasting, 0.1f) << "brakes, not a wall";
    seconds(3);
    EXPECT_LT(glm::length(body.velocity()), 0.2f);
}

// --- helicopter ---------------------------------------------------------------

struct FlyCase {
    const char* name;
    // `lift` is held on LeftJoystick: x yaws, y climbs. `move` is held on RightJoystick: x
    // strafes, y flies forward in the helicopter's own heading.
    Vec2 lift, move;
    float startYaw;
    Vec3 velocity;  // expected m/s (climbSpeed 5, moveSpeed 10)
    float yawRate;  // expected degrees/s (yawSpeed 90)
};

void PrintTo(const FlyCase& c, std::ostream* os) { *os << c.name; }

class JoystickDriversFly : public JoystickDrivers, public ::testing::WithParamInterface<FlyCase> {};

TEST_P(JoystickDriversFly, HelicopterFliesWithBothSticks) {
    const FlyCase& c = GetParam();
    ground();
    SceneObject& heli = scene().createObject("heli");
    heli.setPosition({0, 10, 0});
    heli.setEulerAngles({0, c.startYaw, 0});
    heli.add<BoxCollider>().size = {3, 2, 6};
    PhysicsBody& body = heli.add<PhysicsBody>();  // would fall, were it not made kinematic
    heli.add<JoystickHelicopterDriver>();
    scene().enter(heli);
    frames(1);
    EXPECT_TRUE(body.isKinematic);
    const Vec3 from = heli.position();
    // A zero stick is not held at all, so these cases test a stick nobody touches. Hover holds
    // neither and still must not sink.
    if (c.lift != Vec2(0)) kit().hold("LeftJoystick", c.lift);
    if (c.move != Vec2(0)) kit().hold("RightJoystick", c.move);
    frames(1);  // the holds reach the kit
    const Vec3 held = heli.position();
    const float yaw = heli.eulerAngles().y;
    seconds(1);
    const Vec3 moved = heli.position() - held;
    EXPECT_NEAR(moved.x, c.velocity.x, 0.2f);
    EXPECT_NEAR(moved.y, c.velocity.y, 0.2f);
    EXPECT_NEAR(moved.z, c.velocity.z, 0.2f);
    EXPECT_NEAR(yawDelta(yaw, heli.eulerAngles().y), c.yawRate, 2);
    // The frame that delivers the holds may move it only slightly: 0.2 m is 0.02 s of flight at 10
    // m/s, so a jump at the start would show here.
    EXPECT_LT(glm::distance(from, held), 0.2f);
}

// The expected values are deflection times speed: half down is 0.5 × 5 = 2.5 m/s of descent. With
// a start yaw of 90 forward points along +X, and climbing while backing shows that the sticks add
// up without slowing each other.
INSTANTIATE_TEST_SUITE_P(JoystickDrivers, JoystickDriversFly,
                         ::testing::Values(FlyCase{"Hover", {0, 0}, {0, 0}, 0, {0, 0, 0}, 0},
                                           FlyCase{"Climb", {0, 1}, {0, 0}, 0, {0, 5, 0}, 0},
                                           FlyCase{"Descend", {0, -0.5f}, {0, 0}, 0, {0, -2.5f, 0}, 0},
                                           FlyCase{"YawRight", {1, 0}, {0, 0}, 0, {0, 0, 0}, 90},
                                           FlyCase{"Forward", {0, 0}, {0, 1}, 0, {0, 0, 10}, 0},
                                           FlyCase{"StrafeLeft", {0, 0}, {-1, 0}, 0, {-10, 0, 0}, 0},
                                           FlyCase{"ForwardInItsOwnHeading", {0, 0}, {0, 1}, 90, {10, 0, 0}, 0},
                                           FlyCase{"ClimbWhileBacking", {0, 1}, {0, -1}, 0, {0, 5, -10}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- tank -------------------------------------------------------------------

enum class Hull { Controller, Body, Transform };

struct TankCase {
    const char* name;
    // Decides which components the tank carries, and so what its driver has to move: a character
    // controller, a physics body or the bare transform.
    Hull hull;
    Vec2 stick;
    Vec3 velocity;  // expected m/s over the ground (moveSpeed 4)
    float yawRate;  // expected degrees/s (turnSpeed 60)
};

void PrintTo(const TankCase& c, std::ostream* os) { *os << c.name; }

class JoystickDriversTank : public JoystickDrivers, public ::testing::WithParamInterface<TankCase> {};

TEST_P(JoystickDriversTank, TankTurnsInPlaceAndDrivesAlongItsHull) {
    const TankCase& c = GetParam();
    ground();
    SceneObject& tank = scene().createObject("tank");
    switch (c.hull) {
        case Hull::Controller: tank.add<CharacterController>(); break;
        case Hull::Body:
            // Half of the 1.5 m box height, which puts the underside at y = 0.
            tank.setPosition({0, 0.75f, 0});
            tank.add<BoxCollider>().size = {3, 1.5f, 5};
            tank.add<PhysicsBody>().mass = 1000;
            break;
        case Hull::Transform: break;
    }
    tank.add<JoystickTankDriver>();
    scene().enter(tank);
    frames(20);
    kit().hold("MoveJoystick", c.stick);
    // Lets the hold take effect and the motion become steady, so that the second measured below is
    // one of full speed.
    frames(5);
    const Vec3 from = tank.position();
    const float yaw = tank.eulerAngles().y;
    seconds(1);
    // Height is left out here and checked on its own below, so a tank that sinks or hops is not
    // mistaken for one that drives.
    const Vec3 moved = flat(tank.position() - from);
    EXPECT_NEAR(moved.x, c.velocity.x, 0.3f);
    EXPECT_NEAR(moved.z, c.velocity.z, 0.3f);
    EXPECT_NEAR(yawDelta(yaw, tank.eulerAngles().y), c.yawRate, 2);
    EXPECT_NEAR(tank.position().y, from.y, 0.05f) << "stays on the ground";

    kit().release("MoveJoystick");
    frames(2);
    const Vec3 stopped = tank.position();
    // At the full 4 m/s this half second would cover 2 m; only 5 cm are allowed.
    seconds(0.5f);
    EXPECT_LT(glm::length(flat(tank.position() - stopped)), 0.05f) << "rolls on after release";
}

// Half deflection halves the rate: 0.5 × 60 = 30 degrees/s and 0.5 × 4 = 2 m/s. No stick here uses
// both axes, so the turning cases expect no travel and the driving cases no change of heading.
INSTANTIATE_TEST_SUITE_P(JoystickDrivers, JoystickDriversTank,
                         ::testing::Values(TankCase{"ControllerTurnsInPlace", Hull::Controller, {1, 0}, {0, 0, 0}, 60},
                                           TankCase{"ControllerDrives", Hull::Controller, {0, 1}, {0, 0, 4}, 0},
                                           TankCase{"BodyTurnsInPlace", Hull::Body, {-1, 0}, {0, 0, 0}, -60},
                                           TankCase{"BodyReverses", Hull::Body, {0, -1}, {0, 0, -4}, 0},
                                           TankCase{"TransformTurnsInPlace", Hull::Transform, {0.5f, 0}, {0, 0, 0}, 30},
                                           TankCase{"TransformDrives", Hull::Transform, {0, 0.5f}, {0, 0, 2}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hc::test
