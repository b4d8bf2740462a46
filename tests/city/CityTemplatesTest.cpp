// The city templates as scenes include them: citizens and traffic on their
// own copies of the route, stopping for the hero, the trigger shell of a car,
// queueing, the shared traffic count with its blasts, and the police siren.
#include <string>

#include "city/CharterScript.h"
#include "city/CitizensController.h"
#include "city/PoliceSiren.h"
#include "city/TrafficController.h"
#include "city/stopthings.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/core/ContentLoader.h"
#include "platform/core/FlagRegistry.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/services/Audio.h"
#include "platform/services/PrefStore.h"
#include "platform/ui/Label.h"
#include "tests/EngineTestSupport.h"

namespace hc::test {
namespace {

// Works on the templates as the game ships them, included through JSON, so a wrong name, path or
// default in a template shows up here. street() has to run first, as it also brings the ground and
// the hero.
class CityTemplates : public GameWorldFixture {
protected:
    // Builds a street from content JSON the way a scene file is read, and enters it.
    void street(const std::string& objects) {
        ContentLoader loader(&world->templates());
        std::vector<SceneObject*> roots;
        // The fixed part ends in a comma, so the text passed in must hold at least one object or
        // the JSON would be invalid. The top of the ground is at y 0, and the hero waits at z
        // -100, out of reach of cars near the origin.
        const auto errors = loader.loadText(scene(),
                                            R"({"objects": [
            {"name": "Ground", "tag": "ground", "position": [0, -0.5, 0],
             "components": [{"class": "BoxCollider", "size": [400, 1, 400]}]},
            {"name": "Hero Player", "tag": "Player", "position": [0, 0, -100],
             "components": [{"class": "CharacterController"}]},)" +
                                                objects + "]}",
                                            "scenes/street.json", &roots);
        // Reports each loading problem as a failure of the running test but goes on, so all of
        // them are seen at once.
        for (const ContentError& e : errors) ADD_FAILURE() << e.toString();
        for (SceneObject* r : roots) scene().enter(*r);
    }
    // Dereferences the search result without a check, so it may be called only after street().
    SceneObject& hero() { return *scene().findWithTag("Player"); }
    // Tests use the result by index and take the first entry for the first include.
    std::vector<CharterScript*> walkers() { return scene().findAll<CharterScript>(); }
};

// Two copies of one template must not share waypoints. The test compares the targets themselves as
// well as their positions, then lets one citizen finish a lap and shoots the other.
TEST_F(CityTemplates, EachIncludedCitizenWalksItsOwnRouteAndDiesWhenShot) {
    street(
        R"({"include": "CitizenOnRoute", "position": [0, 0, 0]}, {"include": "CitizenOnRoute", "position": [100, 0, 0]})");
    const auto citizens = scene().findAll<CitizensController>();
    ASSERT_EQ(citizens.size(), 2u);
    frames(1);
    for (CitizensController* c : citizens) {
        const auto* walker = c->object().get<CharterScript>();
        ASSERT_EQ(walker->Targets.size(), 4u);
        EXPECT_EQ(walker->Targets[0]->position(), c->object().position()) << "starts on its own route's first waypoint";
    }
    EXPECT_NE(citizens[0]->object().get<CharterScript>()->Targets[0],
              citizens[1]->object().get<CharterScript>()->Targets[0]);
    EXPECT_EQ(CitizensController::citizenslife, 1);

    // 3600 frames are 60 s, and 60 * 1.5 = 90 units, which is one lap of 80 and 10 more. That puts
    // the walker on its first leg again, with counter 1 as the index of the second waypoint.
    frames(60 * 60);  // 80 units of loop at 1.5 units a second: round once and on
    const auto* first = citizens[1]->object().get<CharterScript>();
    EXPECT_FALSE(first->isComplete);
    EXPECT_EQ(first->counter, 1) << "back past the first waypoint, heading for the second";

    SceneObject& flash = scene().createObject("Flash");
    flash.setTag("Bullet");
    // Only the first citizen is hit; the one that walked the lap above is the second.
    scene().physics().simulateContact(citizens[0]->object(), flash, true);
    EXPECT_EQ(CitizensController::citizenslife, 0);
    EXPECT_EQ(citizens[0]->object().get<ClipPlayer>()->currentClip(), "death");
    EXPECT_FALSE(citizens[0]->object().get<CharterScript>()->enabled());
}

TEST_F(CityTemplates, TrafficStopsForTheHeroAheadOrWalkingIntoItAndTheCarBehindQueues) {
    street(
        R"({"include": "TrafficCarOnRoute", "position": [0, 0, 0]}, {"include": "TrafficCarOnRoute", "position": [60, 0, 0]})");
    const auto cars = walkers();
    ASSERT_EQ(cars.size(), 2u);
    SceneObject& leader = cars[0]->object();
    SceneObject& follower = cars[1]->object();
    // The second car drives the first one's route, 20 units behind it.
    follower.get<CharterScript>()->pathsGiven = leader.get<CharterScript>()->pathsGiven;
    // Route and position are changed before the first frame, so the drive starts on the leader's
    // route and never follows its own.
    follower.setPosition({0, 0, -20});
    frames(1);

    // 5 units is inside the look-ahead of 6, so the leader sees the hero without being touched.
    hero().setPosition({0, 0, leader.position().z + 5});
    frames(2);
    EXPECT_FALSE(cars[0]->enabled()) << "the hero 5 ahead stops the car";
    // With the hero gone nothing blocks the leader, so if it stays disabled the stop was final.
    // The 150 frames, 2.5 s, also give the follower time to close up from 20 units.
    hero().setPosition({0, 0, -100});
    frames(150);
    EXPECT_FALSE(cars[0]->enabled()) << "and it stays stopped";
    // Queueing leaves the drive enabled and merely keeps it from moving, whereas a stop for the
    // hero disables it. The test tells the two apart by this flag.
    EXPECT_TRUE(cars[1]->enabled());
    // The look-ahead (6) meets the stopped car's shell (2.3 behind its centre).
    const float gap = glm::distance(leader.position(), follower.position());
    // The expected gap is 6 + 2.3 = 8.3, measured between the two centres.
    EXPECT_NEAR(gap, 8.3f, 0.15f) << "the car behind closed up and waits behind the stopped car";
    const Vec3 waiting = follower.position();
    frames(30);
    EXPECT_EQ(follower.position(), waiting);

    // Walking into the side of the waiting car through its trigger shell stops it for good.
    CharacterController& cc = *hero().get<CharacterController>();
    // From the side and not from the front, so that the look-ahead cannot be what stops the car.
    // This time the hero really moves and the trigger is found by physics, not injected.
    hero().setPosition(waiting + Vec3(4, 0, 0));
    frames(1);
    // At 0.1 a step the hero covers at most 6 units, enough to cross the 4 between the centres.
    // The loop ends as soon as the car stops, and its limit keeps a car that never does from
    // hanging the test.
    for (int i = 0; i < 60 && cars[1]->enabled(); ++i) {
        cc.move({-0.1f, -0.01f, 0});
        frames(1);
    }
    EXPECT_FALSE(cars[1]->enabled());
}

TEST_F(CityTemplates, ThreeBulletsOnAnyCarsBlowUpAllTheTraffic) {
    street(
        R"({"include": "TrafficCarOnRoute", "position": [0, 0, 0]}, {"include": "TrafficCarOnRoute", "position": [60, 0, 0]})");
    frames(1);
    EXPECT_EQ(TrafficController::trafficlife, 3);
    SceneObject& flash = scene().createObject("Flash");
    flash.setTag("Bullet");
    const auto cars = walkers();
    // shot % 2 gives 0, 1, 0: two bullets for the first car and one for the second. Neither car
    // takes three, so only a common count can reach 0.
    for (int shot = 0; shot < 3; ++shot) scene().physics().simulateContact(flash, cars[shot % 2]->object(), true);
    frames(1);
    EXPECT_EQ(TrafficController::trafficlife, 0);
    const auto blasts = [&] {
        int n = 0;
        // The comparison adds 1 for each match. Two are expected, one for each car, though there
        // were three shots.
        for (SceneObject* o : scene().allObjects()) n += o->name() == "TrafficBlast";
        return n;
    };
    EXPECT_EQ(blasts(), 2);
    for (CharterScript* car : cars) EXPECT_FALSE(car->enabled());
    // 125 frames are a little over 2 s, the time after which the blasts are removed.
    frames(125);
    EXPECT_EQ(blasts(), 0);
}

// Overrides reach into an included template by path and may change a field, a position or a name.
// Each is checked by its effect in play, such as the message shown or the cash paid, and not just
// by the loaded value.
TEST_F(CityTemplates, ScenesVaryTheTemplatesByOverrides) {
    street(
        R"({"name": "GUI", "children": [{"name": "KillMessage", "active": false, "components": [{"class": "Label"}]}]},
        {"name": "CashText", "active": false, "components": [{"class": "WorldText"}]},
        {"include": "CitizenOnRoute", "position": [30, 0, 0], "overrides": [
            {"path": "Citizen", "class": "CitizensController", "killmessage": "GUI/KillMessage"},
            {"path": "Citizen", "class": "CharterScript", "speed": 3},
            {"path": "Route/Waypoint1", "position": [0, 0, 5]}]},
        {"include": "TrafficCarOnRoute", "position": [-30, 0, 0], "overrides": [{"path": "TrafficCar", "name": "Bus"}]})");
    // Added from code to a hero that is already in the scene; its text is assigned before the next
    // frame runs.
    auto& reward = hero().add<stopthings>();
    reward.cashincrement = scene().findByName("CashText");
    frames(1);
    auto* citizen = scene().findFirst<CitizensController>();
    ASSERT_NE(citizen, nullptr);
    const auto* walk = citizen->object().get<CharterScript>();
    EXPECT_FLOAT_EQ(walk->speed, 3);
    ASSERT_EQ(walk->Targets.size(), 4u);
    // The override is relative to the included route: (0, 0, 5) under an include placed at (30, 0,
    // 0) ends up at (30, 0, 5) in the world.
    EXPECT_EQ(walk->Targets[1]->position(), Vec3(30, 0, 5));

    SceneObject& flash = scene().createObject("Flash");
    flash.setTag("Bullet");
    scene().physics().simulateContact(citizen->object(), flash, true);
    EXPECT_EQ(scene().findByName("KillMessage")->get<Label>()->text, "You Shot on Citizen !");

    SceneObject* bus = scene().findByName("Bus");
    ASSERT_NE(bus, nullptr);
    EXPECT_NE(bus->get<CharterScript>(), nullptr);
    // The payment depends on the vehicle's name, so renaming the included car to "Bus" is enough
    // to make it pay 10.
    scene().physics().simulateControllerHit(hero(), *bus);
    EXPECT_EQ(world->prefs().getInt("myCash", 0), 10);
}

TEST_F(CityTemplates, PoliceCarSirenForTheHeroWithinFifty) {
    street(R"({"include": "PoliceCar", "position": [0, 0, 0]})");
    auto* siren = scene().findFirst<PoliceSiren>();
    ASSERT_NE(siren, nullptr);
    // The template cannot know the hero of a scene, so this reference is filled in here before the
    // first frame.
    siren->player = &hero();
    frames(5);
    const auto played = [&] { return world->service<Audio>().played(siren->object().ref(), "siren"); };
    EXPECT_EQ(played(), 0);
    // The hero started 100 units away, beyond the range of 50, and now stands at 40. Five frames
    // in range must still count as a single play.
    hero().setPosition({0, 0, -40});
    frames(5);
    EXPECT_EQ(played(), 1);
}

}  // namespace
}  // namespace hc::test
