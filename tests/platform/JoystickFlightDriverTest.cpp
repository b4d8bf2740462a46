// The flight stick's driver on a character with a walking driver: in the air
// only while its panel is shown, level flight where the stick points (seen
// from the main camera), a slow sink with the stick let go, and the walking
// driver (with its gravity) resting meanwhile and back afterwards.
#include <cmath>

#include "platform/kits/JoystickCharacterDriver.h"
#include "platform/kits/JoystickFlightDriver.h"
#include "platform/kits/JoystickKit.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Camera.h"
#include "tests/EngineTestSupport.h"

namespace hc::test {
namespace {

class FlightDriver : public WorldFixture {
protected:
    JoystickKit& kit() { return world->service<JoystickKit>(); }
    void seconds(float s) { frames(static_cast<int>(std::lround(s / world->frameStep()))); }
    void SetUp() override {
        WorldFixture::SetUp();
        SceneObject& ground = scene().createObject("ground");
        ground.setPosition({0, -0.5f, 0});
        ground.add<BoxCollider>().size = {200, 1, 200};
        scene().enter(ground);
        panel_ = &scene().createObject("FlightStick");
        panel_->setActive(false);
        scene().enter(*panel_);
        hero_ = &scene().createObject("hero");
        hero_->add<CharacterController>();
        walker_ = &hero_->add<JoystickCharacterDriver>();
        flight_ = &hero_->add<JoystickFlightDriver>();
        flight_->panel = panel_->ref();
        scene().enter(*hero_);
        frames(5);
    }
    void camera(float yaw) {
        SceneObject& o = scene().createObject("Main Camera");
        o.setTag("MainCamera");
        o.setEulerAngles({20, yaw, 0});
        o.add<Camera>();
        scene().enter(o);
    }
    // Lifts the hero to `height` and shows the flight stick, as the fly button does.
    void takeOff(float height) {
        hero_->setPosition({0, height, 0});
        panel_->setActive(true);
        frames(1);
    }
    SceneObject* panel_ = nullptr;
    SceneObject* hero_ = nullptr;
    JoystickCharacterDriver* walker_ = nullptr;
    JoystickFlightDriver* flight_ = nullptr;
};

TEST_F(FlightDriver, WithThePanelHiddenTheWalkerWalksAndGravityPulls) {
    hero_->setPosition({0, 5, 0});
    kit().hold("Fly_Joystick", {0, 1});
    seconds(2);
    EXPECT_TRUE(walker_->enabled());
    EXPECT_FALSE(flight_->flying());
    EXPECT_NEAR(hero_->position().y, 0, 0.1f) << "fell to the ground";
    EXPECT_NEAR(hero_->position().z, 0, 0.01f) << "the flight stick moves nobody on foot";
}

TEST_F(FlightDriver, InTheAirTheStickFliesLevelWhereItPointsAndLettingGoSinks) {
    struct Case {
        const char* what;
        float cameraYaw;
        Vec2 stick;
        Vec3 direction;  // expected way of travel
        float speed;     // m/s (flySpeed 10 x deflection)
    };
    const Case cases[] = {
        {"stick up, camera north", 0, {0, 1}, {0, 0, 1}, 10},
        {"stick right, camera north", 0, {1, 0}, {1, 0, 0}, 10},
        {"stick up, camera east", 90, {0, 1}, {1, 0, 0}, 10},
        {"half stick up, camera south", 180, {0, 0.5f}, {0, 0, -1}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        camera(c.cameraYaw);
        takeOff(20);
        kit().hold("Fly_Joystick", c.stick);
        seconds(1);  // turning takes a quarter of a second at most
        EXPECT_FALSE(walker_->enabled()) << "the walker rests in the air";
        const Vec3 from = hero_->position();
        seconds(1);
        const Vec3 moved = hero_->position() - from;
        EXPECT_NEAR(moved.y, 0, 0.01f) << "level flight: no gravity";
        EXPECT_NEAR(glm::length(moved), c.speed, 0.3f);
        EXPECT_GT(glm::dot(glm::normalize(moved), c.direction), 0.99f);
        kit().release("Fly_Joystick");
        frames(1);
        const float released = hero_->position().y;
        seconds(1);
        EXPECT_NEAR(released - hero_->position().y, flight_->sinkSpeed, 0.05f) << "sinks slowly";
    }
}

TEST_F(FlightDriver, HidingThePanelGivesTheWalkerBackButNotOneSomeoneElseStopped) {
    takeOff(20);
    EXPECT_FALSE(walker_->enabled());
    panel_->setActive(false);
    frames(1);
    EXPECT_TRUE(walker_->enabled());
    seconds(3);
    EXPECT_NEAR(hero_->position().y, 0, 0.1f) << "gravity again";

    walker_->setEnabled(false);  // stopped by someone else before the flight
    takeOff(20);
    panel_->setActive(false);
    frames(1);
    EXPECT_FALSE(walker_->enabled());

    walker_->setEnabled(true);
    takeOff(20);
    flight_->setEnabled(false);  // the flight driver switched off mid-air owes the walker its turn
    EXPECT_TRUE(walker_->enabled());
}

}  // namespace
}  // namespace hc::test
