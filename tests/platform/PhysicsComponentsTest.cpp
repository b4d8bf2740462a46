// Colliders, bodies, character controllers and agents on real scene objects.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "platform/core/Log.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavigationScene.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsScene.h"
#include "tests/EngineTestSupport.h"

namespace hc::test {
namespace {

// Records the physics callbacks its object receives, as "kind:otherName".
class ContactLog : public Component {
public:
    // Entries stay in arrival order and nothing here clears them, so a count covers the object's
    // whole life, not just the latest frames.
    std::vector<std::string> events;
    // Grows only on a begin event, so index 0 pairs with the first "begin:" entry and not
    // necessarily with events[0].
    std::vector<Vec3> beginNormals;
    void onContactBegin(const Contact& c) override {
        events.push_back("begin:" + c.other->name());
        beginNormals.push_back(c.normal);
    }
    void onContactEnd(const Contact& c) override { events.push_back("end:" + c.other->name()); }
    void onTriggerEnter(const Contact& c) override { events.push_back("enter:" + c.other->name()); }
    void onTriggerExit(const Contact& c) override { events.push_back("exit:" + c.other->name()); }
    void onControllerHit(const ControllerHit& h) override { events.push_back("hit:" + h.other->name()); }
    // Compares whole strings, so the caller has to pass both the kind and the name, as in
    // "begin:ground". The cast lets the result be compared with plain int literals.
    [[nodiscard]] int count(const std::string& e) const {
        return static_cast<int>(std::count(events.begin(), events.end(), e));
    }
};
const Registration<ContactLog> contactLogReg("TestContactLog", nullptr);

class PhysicsComponents : public WorldFixture {
protected:
    // Puts the collider and the log on the object before it enters the scene. Pass enter = false
    // when the object still needs a body, a trigger flag or a parent first; the caller must then
    // enter it, or an ancestor of it, itself. Without a PhysicsBody the collider is static.
    SceneObject& box(const std::string& name, Vec3 pos, Vec3 size, bool enter = true) {
        SceneObject& o = scene().createObject(name);
        o.setPosition(pos);
        o.add<BoxCollider>().size = size;
        o.add<ContactLog>();
        if (enter) scene().enter(o);
        return o;
    }
};

TEST_F(PhysicsComponents, FallingBodyTouchesTheGroundOnceAndBothSidesHearIt) {
    // Centred at -0.5 and 1 m thick, so its top is the plane y = 0. The 1 m crate therefore rests
    // with its centre at 0.5, the middle of the band from 0.4 to 0.6 checked below.
    SceneObject& ground = box("ground", {0, -0.5f, 0}, {20, 1, 20});
    SceneObject& crate = box("crate", {0, 3, 0}, {1, 1, 1}, false);
    crate.add<PhysicsBody>();
    scene().enter(crate);
    frames(120);
    EXPECT_LT(crate.position().y, 0.6f);
    EXPECT_GT(crate.position().y, 0.4f) << "rests on the ground";
    // The crate lies on the ground for many frames by now, so a count of exactly one also shows
    // that a lasting contact is not begun again.
    EXPECT_EQ(crate.get<ContactLog>()->count("begin:ground"), 1);
    EXPECT_EQ(ground.get<ContactLog>()->count("begin:crate"), 1);
    // The crate is switched off while still touching the ground. The two frames give a delayed end
    // event the chance to arrive, which the zero count then rules out.
    crate.setActive(false);
    frames(2);
    EXPECT_EQ(ground.get<ContactLog>()->count("end:crate"), 0) << "a removed body sends no late callbacks";
}

TEST_F(PhysicsComponents, EachSideOfAContactGetsTheNormalPointingFromTheOtherTowardsItself) {
    // Both creation orders, so that the crate is once the first and once the
    // second collider of the pair the physics world reports.
    for (const bool groundFirst : {true, false}) {
        // Drops the world of the previous order, and with it the objects and logs that the last
        // pass referred to. Anything used below has to be created again after SetUp.
        world.reset();
        SetUp();  // a fresh world for each order
        // A pointer rather than a reference, because in the second order the ground stays null
        // until the crate has entered the scene.
        SceneObject* ground = groundFirst ? &box("ground", {0, -0.5f, 0}, {20, 1, 20}) : nullptr;
        SceneObject& crate = box("crate", {0, 2, 0}, {1, 1, 1}, false);
        crate.add<PhysicsBody>();
        scene().enter(crate);
        if (!ground) ground = &box("ground", {0, -0.5f, 0}, {20, 1, 20});
        frames(90);
        const auto& down = ground->get<ContactLog>()->beginNormals;
        const auto& up = crate.get<ContactLog>()->beginNormals;
        // These size checks are fatal because the next lines read element 0. They also show that
        // the contact began only once on each side.
        ASSERT_EQ(up.size(), 1u) << "ground first: " << groundFirst;
        ASSERT_EQ(down.size(), 1u);
        EXPECT_GT(up[0].y, 0.99f) << "the crate's normal points up, away from the ground; ground first: "
                                  << groundFirst;
        EXPECT_LT(down[0].y, -0.99f) << "the ground's points down, away from the crate; ground first: " << groundFirst;
    }
}

TEST_F(PhysicsComponents, AStaticColliderMovedByTheGameIsMetAtItsNewPlace) {
    SceneObject& holder = scene().createObject("holder");
    SceneObject& other = scene().createObject("other");
    other.setPosition({0, 0, 20});
    SceneObject& wall = box("wall", {0, 0, 5}, {4, 4, 1}, false);
    // Parented before anything enters, so that entering the holder alone brings the wall into the
    // scene with it.
    wall.setParent(&holder);
    scene().enter(holder);
    scene().enter(other);
    frames(1);
    // Distance from the origin along +Z to the first collider, or -1 for a miss, a value that
    // fails each of the comparisons below.
    const auto hitAt = [&] {
        const auto h = scene().physics().raycast({0, 0, 0}, {0, 0, 1}, 100);
        return h ? h->distance : -1.0f;
    };
    EXPECT_NEAR(hitAt(), 4.5f, 1e-3);
    // The wall's local z of 5 now adds to the holder's 5, giving a centre at 10. With half its 1 m
    // depth taken off, the near face is at 9.5.
    holder.setPosition({0, 0, 5});  // the wall moves with its parent
    other.setPosition({0, 0, 30});  // no collider: nothing for the physics to look at
    // Two objects were moved but only one move is pending: the wall's, inherited from its parent.
    // The next frame has to use it up, bringing the count back to 0.
    EXPECT_EQ(scene().physics().staticMovesPending(), 1u);
    frames(1);
    EXPECT_EQ(scene().physics().staticMovesPending(), 0u);
    EXPECT_NEAR(hitAt(), 9.5f, 1e-3);
    // The new parent stands at z = 30 and the wall at 10, so keeping its world place leaves it 20
    // m behind the parent. Moving the parent to 25 then carries the wall to 5, with its face at
    // 4.5.
    wall.setParent(&other);  // re-parented, world place kept
    frames(1);
    EXPECT_NEAR(hitAt(), 9.5f, 1e-3);
    other.setPosition({0, 0, 25});
    frames(1);
    EXPECT_NEAR(hitAt(), 4.5f, 1e-3) << "moved 5 m back with its new parent";
}

TEST_F(PhysicsComponents, NonFiniteValuesFromTheGameAreIgnoredWithALogLineNotThrownOutOfTheFrame) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // One misuse of the API: a label for failure messages, the text its log line must contain, and
    // the call itself. The objects are passed in because each case gets newly built ones.
    struct Case {
        const char* what;
        const char* logged;
        std::function<void(SceneObject& crate, SceneObject& hero)> act;
    };
    const std::vector<Case> cases = {
        {"character move", "move of CharacterController on hero",
         [&](SceneObject&, SceneObject& h) {
             h.get<CharacterController>()->move({0, -inf, 0});
         }},
        {"body velocity", "velocity of PhysicsBody on crate",
         [&](SceneObject& c, SceneObject&) {
             c.get<PhysicsBody>()->setVelocity({nan, 0, 0});
         }},
        {"body force", "force of PhysicsBody on crate",
         [&](SceneObject& c, SceneObject&) {
             c.get<PhysicsBody>()->addForce({0, inf, 0}, ForceKind::Impulse);
         }},
        {"body torque", "torque of PhysicsBody on crate",
         [&](SceneObject& c, SceneObject&) {
             c.get<PhysicsBody>()->addRelativeTorque({0, nan, 0});
         }},
        {"object of a body moved to nowhere", "position of BoxCollider on crate",
         [&](SceneObject& c, SceneObject&) {
             c.setPosition({inf, 0, 0});
         }},
        {"object of a character moved to nowhere", "position of CharacterController on hero",
         [&](SceneObject&, SceneObject& h) {
             h.setPosition({0, nan, 0});
         }},
    };
    for (const Case& c : cases) {
        // A new world per case keeps a spoilt position or an earlier log line from affecting the
        // next case.
        world.reset();
        SetUp();
        box("ground", {0, -0.5f, 0}, {20, 1, 20});
        SceneObject& crate = box("crate", {0, 2, 0}, {1, 1, 1}, false);
        crate.add<PhysicsBody>();
        scene().enter(crate);
        SceneObject& hero = scene().createObject("hero");
        // Five metres aside from the crate, yet still on the ground, which reaches 10 m from the
        // origin, so the two do not meet.
        hero.setPosition({5, 0, 0});
        hero.add<CharacterController>();
        scene().enter(hero);
        frames(2);
        // Cleared after the set-up frames, so the searches below see only what the bad call
        // writes.
        gameLog().clear();
        // The bad call is made twice and followed by frames, so that an exception raised later in
        // the frame and a repeated log line would both show up.
        EXPECT_NO_THROW({
            c.act(crate, hero);
            c.act(crate, hero);
            frames(3);
        }) << c.what;
        const std::string log = gameLog().sinceSceneLoad();
        EXPECT_NE(log.find(c.logged), std::string::npos) << c.what << ": " << log;
        // The first and last occurrence coincide only if the text appears once. Both would also be
        // equal if it were absent, which the check above excludes.
        EXPECT_EQ(log.find(c.logged), log.rfind(c.logged)) << c.what << ": logged once, not on every call";
    }
}

TEST_F(PhysicsComponents, BodyAddedAtRunTimeFalls) {
    box("ground", {0, -0.5f, 0}, {20, 1, 20});
    SceneObject& shelf = box("shelf", {0, 5, 0}, {1, 1, 1});
    frames(10);
    EXPECT_FLOAT_EQ(shelf.position().y, 5) << "a static collider stays";
    // The body joins an object whose collider is already in the scene, so the static collider has
    // to turn into a falling one without entering again.
    shelf.add<PhysicsBody>();
    frames(60);
    EXPECT_LT(shelf.position().y, 1.0f);
}

TEST_F(PhysicsComponents, RayThroughTheSceneFindsTheNearestObject) {
    box("near", {0, 0, 4.9f}, {1, 1, 0.2f});
    box("far", {0, 0, 8}, {1, 1, 0.2f});
    // The near box's front is at 4.9 - 0.1 = 4.8, inside this reach of 5 and just outside the 4.7
    // used below. The far box's front is at 7.9.
    auto hit = scene().physics().raycast({0, 0, 0}, {0, 0, 1}, 5);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "near");
    EXPECT_NEAR(hit->distance, 4.8f, 1e-3);
    EXPECT_FALSE(scene().physics().raycast({0, 0, 0}, {0, 0, 1}, 4.7f));
    // The scene's raycast answers a zero direction with no hit, whereas PhysicsWorld::raycast
    // throws std::invalid_argument for one.
    EXPECT_FALSE(scene().physics().raycast({0, 0, 0}, {0, 0, 0}, 5)) << "a zero direction hits nothing";
}

TEST_F(PhysicsComponents, CharacterStopsAtAWallAndHearsEveryMoveIntoIt) {
    box("ground", {0, -0.5f, 0}, {40, 1, 40});
    box("wall", {0, 1, 3}, {10, 2, 0.5f});
    SceneObject& hero = scene().createObject("hero");
    CharacterController& cc = hero.add<CharacterController>();
    ContactLog& log = hero.add<ContactLog>();
    scene().enter(hero);
    frames(1);
    for (int i = 0; i < 30; ++i) {
        // The slight downward part keeps the hero pressed to the ground for the isGrounded check.
        // At 0.2 m a move he needs at most 14 of the 30 moves to reach the wall's face at 2.75,
        // leaving at least 16 that push into it.
        cc.move({0, -0.01f, 0.2f});
        frames(1);
    }
    EXPECT_LT(hero.position().z + cc.radius, 2.76f) << "does not pass the wall's face at 2.75";
    EXPECT_GT(hero.position().z, 2.0f);
    EXPECT_GE(log.count("hit:wall"), 15) << "touch reported on each move into the wall";
    EXPECT_TRUE(cc.isGrounded());
}

TEST_F(PhysicsComponents, TriggerVolumeReportsEntryToBothSides) {
    SceneObject& zone = box("zone", {0, 0, 0}, {4, 4, 4}, false);
    // Set before the zone enters the scene, so it is a trigger from the start. There is no ground
    // here, and the ball falls from y = 6 into the zone, whose top is at y = 2.
    zone.get<BoxCollider>()->isTrigger = true;
    scene().enter(zone);
    SceneObject& ball = box("ball", {0, 6, 0}, {0.5f, 0.5f, 0.5f}, false);
    ball.add<PhysicsBody>();
    scene().enter(ball);
    frames(90);
    EXPECT_EQ(zone.get<ContactLog>()->count("enter:ball"), 1);
    EXPECT_EQ(ball.get<ContactLog>()->count("enter:zone"), 1);
}

TEST_F(PhysicsComponents, AgentWalksAroundAWallAndStopsAtItsStoppingDistance) {
    SceneObject& floor = box("floor", {0, -0.5f, 0}, {40, 1, 40});
    floor.get<BoxCollider>()->navigation = "walkable";
    // Spans x from -20 to 12 on a floor reaching from -20 to 20, so the only way round is on the
    // +X side.
    SceneObject& wall = box("wall", {-4, 1, 0}, {32, 2, 1});  // gap at x > 12
    wall.get<BoxCollider>()->navigation = "obstacle";
    SceneObject& walker = scene().createObject("walker");
    walker.setPosition({0, 0, -8});
    NavAgent& agent = walker.add<NavAgent>();
    agent.speed = 6;
    agent.stoppingDistance = 1;
    scene().enter(walker);
    agent.setDestination({0, 0, 8});
    bool crossedWall = false;
    for (int i = 0; i < 60 * 20; ++i) {
        frames(1);
        const Vec3 p = walker.position();
        // Inside the wall's 1 m thickness and at least half a metre short of its end at x = 12.
        // The margin keeps a walker cutting close round the corner from counting as a crossing.
        if (std::abs(p.z) < 0.5f && p.x < 11.5f) crossedWall = true;
    }
    EXPECT_TRUE(scene().navigation().hasMesh()) << gameLog().sinceSceneLoad();
    EXPECT_FALSE(crossedWall) << "went through the wall";
    // Height is flattened to 0 so that only the ground distance counts. It has to end between 0.65
    // and 1.35 m from the destination.
    EXPECT_NEAR(glm::distance(Vec3(walker.position().x, 0, walker.position().z), Vec3(0, 0, 8)), 1.0f, 0.35f);
    agent.setEnabled(false);
    // Given after disabling, so the test also covers a new destination arriving while the agent is
    // off.
    agent.setDestination({0, 0, -8});
    const Vec3 before = walker.position();
    frames(60);
    EXPECT_LT(glm::distance(before, walker.position()), 1e-3f) << "a disabled agent stands still";
}

}  // namespace
}  // namespace hc::test

namespace hc::test {
namespace {

TEST_F(PhysicsComponents, MenuHeroPushesTouchedPropsAlongHisFacing) {
    box("ground", {0, -0.5f, 0}, {40, 1, 40});
    SceneObject& prop = box("crate", {0, 0.5f, 2}, {1, 1, 1}, false);
    // The tag is what sets this prop apart from the rock below, which has the same size and also a
    // body but no tag.
    prop.setTag("things");
    prop.add<PhysicsBody>();
    SceneObject& rock = box("rock", {2, 0.5f, 0}, {1, 1, 1}, false);
    rock.add<PhysicsBody>();
    scene().enter(prop);
    scene().enter(rock);
    SceneObject& hero = scene().createObject("hero");
    CharacterController& cc = hero.add<CharacterController>();
    hero.addByName("mainscenehero");
    scene().enter(hero);
    // Lets both crates settle before the prop's position is noted, so that settling is not
    // mistaken for a push.
    frames(30);
    const float propZ = prop.position().z;
    for (int i = 0; i < 10; ++i) {
        cc.move({0, -0.01f, 0.1f});
        frames(1);
    }
    // Extra frames without a move give the push time to carry the prop.
    frames(10);
    EXPECT_GT(prop.position().z, propZ + 0.05f) << "pushed along the hero's forward (+Z)";
    const Vec3 rockBefore = rock.position();
    // A yaw of 90 degrees turns the hero's forward from +Z to +X, the direction of the moves that
    // follow. The rock's position was noted just before, so earlier shifts do not count.
    hero.setEulerAngles({0, 90, 0});
    for (int i = 0; i < 10; ++i) {
        cc.move({0.1f, -0.01f, 0});
        frames(1);
    }
    EXPECT_LT(glm::distance(rock.position(), rockBefore), 0.2f) << "an untagged object is not pushed";
}

}  // namespace
}  // namespace hc::test
