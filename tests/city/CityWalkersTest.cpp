// The two route followers: the order they walk a route in, arrival, facing,
// switching off and on, and what their look-ahead rays react to.
#include <string>
#include <vector>

#include "city/CharterScript.h"
#include "city/charterscript2.h"
#include "platform/core/Log.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "tests/EngineTestSupport.h"

namespace hc::test {
namespace {

// Runs the two route follower classes through the scene, the physics and the log, a simulated
// frame at a time. The helpers build a route, a follower and things for its rays to hit; the tests
// then step frames and read the follower's counter, position and enabled state. Sixty frames make
// a second, so a speed of 6 is 0.1 units a frame, and the expected positions rest on that. What a
// follower needs at its start must be set before it enters the scene. Tests that loop over cases
// share one scene, so they deactivate their objects at the end of each pass.
class CityWalkers : public WorldFixture {
protected:
    // The waypoints become children in the order of `points`, so a follower's counter can serve as
    // a child index, as the order test does. With no points the route is an object without
    // children.
    SceneObject& route(const std::vector<Vec3>& points) {
        SceneObject& r = scene().createObject("Route");
        for (std::size_t i = 0; i < points.size(); ++i)
            scene().createObject("wp" + std::to_string(i), &r).setPosition(points[i]);
        scene().enter(r);
        return r;
    }
    // A follower of class `cls` at `at` on `path` (none: left empty).
    RouteWalker& walker(const std::string& cls, SceneObject* path, float speed, Vec3 at = {0, 0, 0},
                        bool enter = true) {
        SceneObject& o = scene().createObject("Walker");
        o.setPosition(at);
        // The cast also checks that the registered class derives from RouteWalker, the base
        // through which both followers are driven.
        auto* w = dynamic_cast<RouteWalker*>(o.addByName(cls));
        EXPECT_NE(w, nullptr) << cls;
        w->pathsGiven = path;
        w->speed = speed;
        // With `enter` false the caller can still add colliders, children or fields before the
        // follower starts, and has to enter the object itself.
        if (enter) scene().enter(o);
        return *w;
    }
    SceneObject& block(const std::string& name, Vec3 at, const std::string& tag = "Untagged") {
        SceneObject& o = scene().createObject(name);
        o.setPosition(at);
        o.setTag(tag);
        // The box is one unit deep, so its near face lies half a unit before its centre: a block
        // meant to be 5 ahead is placed at z 5.5.
        o.add<BoxCollider>().size = {2, 2, 1};
        scene().enter(o);
        return o;
    }
    SceneObject& hero(Vec3 at) {
        SceneObject& o = scene().createObject("Hero Player");
        o.setTag("Player");
        o.setPosition(at);
        o.add<CharacterController>();
        scene().enter(o);
        return o;
    }
};

// The list begins with the waypoint headed for at the start. With three waypoints the loop wraps
// from 2 to 0, while the other class turns round at the ends without repeating them: 0, 1, 2, 1,
// 0.
struct RouteOrder {
    const char* cls;
    std::vector<int> heading;  // the waypoints headed for, in order
};

TEST_F(CityWalkers, LoopAndBackAndForthVisitTheWaypointsInTheirOrder) {
    for (const RouteOrder& c :
         {RouteOrder{"CharterScript", {0, 1, 2, 0, 1, 2, 0}}, RouteOrder{"charterscript2", {0, 1, 2, 1, 0, 1, 2}}}) {
        SCOPED_TRACE(c.cls);
        SceneObject& r = route({{0, 0, 0}, {4, 0, 0}, {4, 0, 4}});
        RouteWalker& w = walker(c.cls, &r, 12, {0, 0, -2});
        std::vector<int> heading{w.counter};
        std::vector<Vec3> turnedAt;
        // The 2000 frames are a ceiling that keeps a stuck follower from hanging the test. At
        // speed 12 a frame covers 0.2 units, and the looping route needs about 23.7 units, some
        // 120 frames, for its six changes of target.
        for (int f = 0; f < 2000 && heading.size() < c.heading.size(); ++f) {
            world->frame();
            if (w.counter != heading.back()) {
                turnedAt.push_back(w.object().position());
                // heading.back() is still the old target here because the new counter is pushed
                // afterwards. Pushing first would measure the distance to the next waypoint
                // instead.
                EXPECT_LT(glm::distance(turnedAt.back(), r.child(heading.back())->position()), RouteWalker::kArrival)
                    << "turns only once it reached the waypoint it was heading for";
                heading.push_back(w.counter);
            }
        }
        EXPECT_EQ(heading, c.heading);
        r.setActive(false);
        w.object().setActive(false);
    }
}

TEST_F(CityWalkers, StepLongerThanTheRestStopsOnTheWaypointAndAdvancesInTheSameFrame) {
    SceneObject& r = route({{1, 0, 0}, {5, 0, 0}});
    RouteWalker& w = walker("CharterScript", &r, 600);  // 10 units a frame
    // The waypoint is 1 unit away and the step is 10. The follower lands exactly on it, and the
    // other 9 units are dropped, not spent on the leg to waypoint 1.
    frames(1);
    EXPECT_EQ(w.object().position(), Vec3(1, 0, 0));
    EXPECT_EQ(w.counter, 1);
}

TEST_F(CityWalkers, MovesStraightAtARaisedWaypointButTurnsOnlyAboutTheVertical) {
    SceneObject& r = route({{0, 5, 10}});
    RouteWalker& w = walker("CharterScript", &r, 6);
    // Ten frames of 0.1 make about 1 unit along the line to (0, 5, 10), so y is near 0.45 and z
    // near 0.89, far from arrival. Their ratio must stay 5 to 10.
    frames(10);
    const Vec3 p = w.object().position();
    EXPECT_GT(p.y, 0.1f) << "no gravity, no ground: the straight line rises";
    EXPECT_NEAR(p.y / p.z, 0.5f, 1e-4f);
    EXPECT_NEAR(w.object().forward().y, 0, 1e-5f);
    EXPECT_NEAR(w.object().forward().z, 1, 1e-5f);
}

TEST_F(CityWalkers, SwitchedOffStandsStillAndResumesTowardTheSameWaypoint) {
    for (const char* cls : {"CharterScript", "charterscript2"}) {
        SCOPED_TRACE(cls);
        SceneObject& r = route({{0, 0, 0}, {6, 0, 0}, {6, 0, 6}});
        RouteWalker& w = walker(cls, &r, 6);
        frames(30);  // past waypoint 0, half way to 1
        ASSERT_EQ(w.counter, 1);
        w.setEnabled(false);
        const Vec3 stoppedAt = w.object().position();
        frames(60);
        EXPECT_EQ(w.object().position(), stoppedAt);
        w.setEnabled(true);
        // One frame is enough to tell resuming from restarting: a restart would put the counter
        // back to 0 and send the follower the other way, so x would fall.
        frames(1);
        EXPECT_EQ(w.counter, 1) << "the route is not started again";
        EXPECT_GT(w.object().position().x, stoppedAt.x) << "walks on toward waypoint 1";
        // About 3 units of the leg remain and 60 frames cover 6, so the follower passes waypoint 1
        // and is still on its way to 2.
        frames(60);
        EXPECT_EQ(w.counter, 2);
        r.setActive(false);
        w.object().setActive(false);
    }
}

TEST_F(CityWalkers, StandsStillWhenHeldOrWhenTheRouteIsUnusable) {
    struct Case {
        const char* what;
        int waypoints;       // -1: no route object at all
        bool held;           // isCollideWithPoliceCar
        const char* logged;  // part of the content-error line, "" for none
    };
    const Case cases[] = {
        {"held by isCollideWithPoliceCar", 2, true, ""},
        {"no route object", -1, false, "pathsGiven is empty"},
        {"route without waypoints", 0, false, "the route has no waypoints"},
    };
    for (const Case& c : cases) {
        for (const char* cls : {"CharterScript", "charterscript2"}) {
            SCOPED_TRACE(std::string(c.what) + " / " + cls);
            std::vector<Vec3> points;
            // The waypoints lie at x 5 and 10, away from the start, so a held follower that did
            // move would show it. For 0 and -1 the loop adds nothing.
            for (int i = 0; i < c.waypoints; ++i) points.push_back({5.0f * static_cast<float>(i + 1), 0, 0});
            SceneObject* r = c.waypoints < 0 ? nullptr : &route(points);
            RouteWalker& w = walker(cls, r, 6, {0, 0, 0}, false);
            w.isCollideWithPoliceCar = c.held;
            // The log keeps growing over the cases, so the lines of this case are those after the
            // mark. It is taken before the follower enters, so that a report made at its start is
            // counted too.
            const std::size_t mark = gameLog().lines().size();
            scene().enter(w.object());
            frames(30);
            EXPECT_EQ(w.object().position(), Vec3(0, 0, 0));
            std::vector<std::string> lines(gameLog().lines().begin() + static_cast<long>(mark),
                                           gameLog().lines().end());
            if (*c.logged) {
                // This has to be an ASSERT, because lines[0] is read next and must exist.
                ASSERT_EQ(lines.size(), 1u) << "reported once, not every frame";
                EXPECT_NE(lines[0].find(c.logged), std::string::npos) << lines[0];
                EXPECT_NE(lines[0].find("\"Walker\""), std::string::npos) << "names the object: " << lines[0];
                EXPECT_NE(lines[0].find("fix:"), std::string::npos) << lines[0];
            } else {
                EXPECT_TRUE(lines.empty());
            }
            if (r) r->setActive(false);
            w.object().setActive(false);
        }
    }
}

TEST_F(CityWalkers, BackAndForthOverASingleWaypointStaysOnIt) {
    SceneObject& r = route({{2, 0, 0}});
    RouteWalker& w = walker("charterscript2", &r, 6);
    // Waypoint 0 is both ends of this route, so turning round must not push the counter to 1 or
    // -1. The walker arrives after about 20 frames; the other 100 check that it stays put.
    frames(120);
    EXPECT_EQ(w.counter, 0);
    EXPECT_EQ(w.object().position(), Vec3(2, 0, 0));
}

TEST_F(CityWalkers, LoopLookAheadStopsForTheHeroQueuesBehindCarsAndIgnoresTheRest) {
    struct Case {
        const char* what;
        const char* name;
        const char* tag;
        float ahead;     // distance in front of the walker
        int stepsTaken;  // of the 20 frames run
        bool stillOn;    // the CharterScript afterwards
    };
    const Case cases[] = {
        {"hero 5 ahead: one last step, then off", "Hero Player", "Player", 5, 1, false},
        {"hero 7 ahead: beyond the ray", "Hero Player", "Player", 7, 20, true},
        {"a car ahead: waits behind it", "carMesh", "Untagged", 5, 0, true},
        {"a lamp post ahead: drives on", "Lamp", "Untagged", 5, 20, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject& r = route({{0, 0, 100}});
        // At this speed 20 frames cover 0.2 units, so the distance to the obstacle hardly changes
        // during a case and the steps can be counted from z.
        RouteWalker& car = walker("CharterScript", &r, 0.6f);  // 0.01 a frame
        car.frontoffSets = {0, 0.5f, 0};  // the ray at the hero's waist, through the middle of the blocks
        SceneObject& other = std::string(c.tag) == "Player" ? hero({0, 0, c.ahead + 0.5f})
                                                            : block(c.name, {0, 0, c.ahead + 0.5f}, c.tag);
        frames(20);
        // The tolerance is a hundredth of a step, so this checks the exact number of steps. The
        // hero case gives 0.01, as the car still moves in the frame that switches it off; behind
        // another car it is 0 while the component stays enabled.
        EXPECT_NEAR(car.object().position().z, 0.01f * static_cast<float>(c.stepsTaken), 1e-4f);
        EXPECT_EQ(car.enabled(), c.stillOn);
        if (!c.stillOn) {
            other.setActive(false);
            frames(20);
            EXPECT_FALSE(car.enabled()) << "stays off once the hero has gone";
        }
        other.setActive(false);
        r.setActive(false);
        car.object().setActive(false);
    }
}

TEST_F(CityWalkers, StoppedCarStopsItsWheelSpinners) {
    if (!ClassRegistry::instance().find("tyrerotate")) GTEST_SKIP() << "no wheel spinner class in this build";
    SceneObject& r = route({{0, 0, 100}});
    RouteWalker& car = walker("CharterScript", &r, 1, {0, 0, 0}, false);
    car.frontoffSets = {0, 0.5f, 0};
    std::vector<Component*> spinners;
    // The fifth child is the control: it carries the same component as the wheels but lies outside
    // the child indexes that get switched off.
    for (int i = 0; i < 5; ++i)
        spinners.push_back(scene().createObject("wheel" + std::to_string(i), &car.object()).addByName("tyrerotate"));
    scene().enter(car.object());
    hero({0, 0, 4});
    frames(2);
    ASSERT_FALSE(car.enabled());
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(spinners[static_cast<std::size_t>(i)]->enabled()) << "wheel " << i;
    EXPECT_TRUE(spinners[4]->enabled()) << "only children 0 to 3 are wheels";
}

TEST_F(CityWalkers, OwnBodyDoesNotBlockTheLookAhead) {
    SceneObject& r = route({{0, 0, 100}});
    RouteWalker& car = walker("CharterScript", &r, 6, {0, 0, 0}, false);
    // The ray starts in the cabin and passes through the car's own bonnet.
    car.object().add<BoxCollider>().size = {2, 1, 2};
    // It bears the name that makes a follower wait in the look-ahead test, so what keeps it from
    // blocking here is that it belongs to the follower. It spans z 1.25 to 2.75.
    SceneObject& bonnet = scene().createObject("carMesh", &car.object());
    bonnet.setLocalPosition({0, 0, 2});
    bonnet.add<BoxCollider>().size = {2, 1, 1.5f};
    scene().enter(car.object());
    frames(30);
    // 30 frames of 0.1 units give 3 when the way counts as free; a car waiting behind its own
    // bonnet would still be at 0.
    EXPECT_NEAR(car.object().position().z, 3, 1e-3f);
}

TEST_F(CityWalkers, BackAndForthWalkerVanishesAtTheEndMarkerOnly) {
    struct Case {
        const char* name;
        float ahead;
        bool vanishes;
    };
    for (const Case& c : {Case{"boxend", 2, true}, Case{"boxend", 4, false}, Case{"Crate", 2, false}}) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.ahead));
        SceneObject& r = route({{0, 0, 100}});
        RouteWalker& w = walker("charterscript2", &r, 0.6f);
        frames(1);  // starts (clearing the class-level latch) and takes one step
        // The marker is placed after the first frame; a boxend at 2 would otherwise remove the
        // walker before the latch is set by hand.
        SceneObject& marker = block(c.name, {0, 0, c.ahead + 0.5f});
        // The latch is a static member, shared by all instances. It is set after the start has
        // cleared it, so a false value below comes from the look-ahead of the next frame.
        charterscript2::lifeBarChecker = true;
        frames(1);
        EXPECT_EQ(w.object().activeSelf(), !c.vanishes);
        // A walker that vanishes does so before moving, so it keeps the 0.01 of its first step;
        // the others add a second step.
        EXPECT_NEAR(w.object().position().z, c.vanishes ? 0.01f : 0.02f, 1e-4f);
        // Of the three cases this holds for the crate alone: a boxend is left out by its name,
        // whether it is in reach or not.
        const bool otherHit = c.ahead < charterscript2::kLookAhead && std::string(c.name) != "boxend";
        EXPECT_EQ(charterscript2::lifeBarChecker, !otherHit) << "any other hit clears the latch";
        marker.setActive(false);
        r.setActive(false);
        w.object().setActive(false);
    }
}

}  // namespace
}  // namespace hc::test
