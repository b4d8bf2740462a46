// The small prop components of the ally missions on objects made in code:
// the pointer turns to its target, the drifting prop moves at 1 unit per
// second and stops on its target, the controller touch is logged for "enemy"
// only, the speaker keeps its source playing without restarting it every
// frame, the material copy keeps at most 11, and the debug ray logs what
// stands within its 10 units.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/services/Audio.h"
#include "platform/services/SoundSource.h"
#include "platform/ui/Renderer.h"
#include "props/TargetPod.h"
#include "props/enem.h"
#include "props/shift.h"
#include "tests/EngineTestSupport.h"

namespace hc::test {
namespace {

// Sets field `field` of component `c` through its class's reflection.
void setField(Component& c, const char* field, const Value& value) {
    // The lookup goes by the component's class name, so a caller that holds a plain Component can
    // set a field without knowing its C++ type.
    const ClassInfo* info = ClassRegistry::instance().find(c.className());
    ASSERT_NE(info, nullptr);
    for (const FieldInfo& f : info->fields)
        if (f.name == field) {
            // A false result from set is reported here with the field's name, so a value that was
            // not taken does not pass unnoticed.
            ASSERT_TRUE(f.set(c, value)) << field;
            return;
        }
    // Reached only when no field has the name, since a match returns from inside the loop.
    FAIL() << "no field " << field;
}

// A struct, so its members are public: the case lambdas reach them through an AllyProps reference,
// which protected members would not allow.
struct AllyProps : WorldFixture {
    // The object is placed but not yet entered, so a case can add components and set their fields
    // before they start.
    SceneObject& make(const std::string& name, Vec3 at) {
        SceneObject& o = scene().createObject(name);
        o.setPosition(at);
        return o;
    }
    void enter(SceneObject& o) { scene().enter(o); }
    // Turns seconds into frames at 60 a second. Adding 0.5 rounds to the nearest frame, where the
    // cast alone would cut off a product that falls just below a whole number.
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    std::string logSinceStart() const {
        std::string all;
        for (std::size_t k = logStart; k < gameLog().lines().size(); ++k) all += gameLog().lines()[k] + "\n";
        return all;
    }
    // Index of the first log line that belongs to the running case; the loop at the end of the
    // test sets it anew for each one.
    std::size_t logStart = 0;
};

TEST_F(AllyProps, EachPropDoesItsOneThing) {
    struct Case {
        const char* what;
        std::function<void(AllyProps&)> run;  // builds, plays and checks
    };
    const Case cases[] = {
        {"the pointer turns toward its target, and after it when it moves",
         [](AllyProps& t) {
             SceneObject& target = t.make("Target", {5, 0, 5});
             SceneObject& pod = t.make("Pod", {0, 0, 0});
             pod.add<TargetPod>().arrowTarget = target.ref();
             t.enter(target);
             t.enter(pod);
             t.frames(2);
             // The target at (5, 0, 5) lies midway between +z and +x, which is a yaw of 45
             // degrees.
             EXPECT_NEAR(pod.eulerAngles().y, 45, 0.5);
             target.setPosition({-5, 0, 0});
             t.frames(1);
             // wrapAngle brings the yaw into the signed range, so that a reading of 270 compares
             // equal to the expected -90.
             EXPECT_NEAR(wrapAngle(pod.eulerAngles().y), -90, 0.5);
             target.setPosition(pod.position());  // on the pointer: it keeps its last bearing
             t.frames(1);
             EXPECT_NEAR(wrapAngle(pod.eulerAngles().y), -90, 0.5);
         }},
        {"the drifting prop moves 1 unit per second of game time and stops on its target",
         [](AllyProps& t) {
             SceneObject& target = t.make("Target", {0, 0, 3});
             SceneObject& boat = t.make("Boat", {0, 0, 0});
             boat.add<enem>().Target = target.ref();
             t.enter(target);
             t.enter(boat);
             t.frames(1);  // it starts
             // Measured after the starting frame, so the second that follows covers exactly 60
             // frames of drifting.
             const float z0 = boat.position().z;
             t.seconds(1);
             EXPECT_NEAR(boat.position().z - z0, 1.0f, 0.02f);
             t.world->setTimeScale(0);
             t.seconds(1);
             EXPECT_NEAR(boat.position().z - z0, 1.0f, 0.02f) << "frozen with game time";
             t.world->setTimeScale(1);
             // About 2 units are left and 4 seconds would cover 4, so a prop that did not stop
             // would end well past z 3.
             t.seconds(4);
             EXPECT_EQ(boat.position(), Vec3(0, 0, 3)) << "on the target, not past it";
         }},
        {"a controller touch is logged for a collider tagged \"enemy\" and for nothing else",
         [](AllyProps& t) {
             SceneObject& hero = t.make("Hero", {0, 0, 0});
             hero.add<CharacterController>();
             hero.addByName("attack");
             SceneObject& dummy = t.make("Dummy", {1, 0, 0});
             dummy.add<BoxCollider>();
             SceneObject& thug = t.make("Thug", {-1, 0, 0});
             thug.setTag("Enemy");
             thug.add<BoxCollider>();
             for (SceneObject* o : {&hero, &dummy, &thug}) t.enter(*o);
             t.frames(1);
             // The check for no log line has to come before the touch that does log, because
             // logSinceStart() covers the whole case.
             t.scene().physics().simulateControllerHit(hero, thug);
             t.frames(1);
             EXPECT_EQ(t.logSinceStart().find("enemy ganjaa"), std::string::npos) << "\"Enemy\" is not \"enemy\"";
             // The tag is changed after the object has entered, so the component must look at the
             // tag at the time of the touch.
             dummy.setTag("enemy");
             t.scene().physics().simulateControllerHit(hero, dummy);
             t.frames(1);
             EXPECT_NE(t.logSinceStart().find("enemy ganjaa"), std::string::npos);
         }},
        {"the speaker keeps its source playing: a loop once, a short clip again each time it ends, a disabled one "
         "never",
         [](AllyProps& t) {
             struct Speaker {
                 bool loop;
                 bool enabled;
                 int playsIn2s;
             };
             // Two seconds hold four runs of the 0.5 second clip, so the short clip is played 4
             // times. The loop is started once and then left running, and the disabled source
             // gives 0.
             for (const Speaker sp : {Speaker{true, true, 1}, Speaker{false, true, 4}, Speaker{false, false, 0}}) {
                 SceneObject& o = t.make("Speaker", {0, 0, 0});
                 SoundSource& source = o.add<SoundSource>();
                 source.clip = SoundClip{"hum"};
                 source.loop = sp.loop;
                 source.clipLength = 0.5f;
                 source.setEnabled(sp.enabled);
                 o.addByName("s");
                 t.enter(o);
                 t.seconds(2);
                 EXPECT_EQ(t.world->service<Audio>().played(o.ref(), "hum"), sp.playsIn2s)
                     << "loop " << sp.loop << ", enabled " << sp.enabled;
                 // Removes this speaker before the next is made; the extra frame lets the removal
                 // take effect.
                 t.world->destroy(&o);
                 t.frames(1);
             }
         }},
        {"the material copy takes the first 11 of the source's renderers",
         [](AllyProps& t) {
             SceneObject& sign = t.make("Sign", {0, 0, 0});
             // One renderer more than the copy keeps: m0 to m10 are taken and m11 is left out.
             for (int k = 0; k < 12; ++k) sign.add<Renderer>().material = MaterialName{"m" + std::to_string(k)};
             SceneObject& copier = t.make("Copier", {0, 0, 0});
             shift& copy = copier.add<shift>();
             copy.t = sign.ref();
             t.enter(sign);
             t.enter(copier);
             t.frames(1);
             // Must stop the case on a wrong size, since front() and back() below need a list that
             // is not empty.
             ASSERT_EQ(copy.materials.size(), 11u);
             EXPECT_EQ(copy.materials.front().name, "m0");
             EXPECT_EQ(copy.materials.back().name, "m10");
         }},
        {"the debug ray logs the name of what stands within 10 units ahead, and nothing farther",
         [](AllyProps& t) {
             SceneObject& eye = t.make("Eye", {0, 1, 0});
             // The ray's offset is set before the eye enters. Eye and wall share height 1, so the
             // distance along z decides whether the wall is hit.
             setField(*eye.addByName("test"), "frontoffSets", Value(Vec3(0, 0, 0.5f)));
             SceneObject& wall = t.make("Far Wall", {0, 1, 12});
             wall.add<BoxCollider>();
             t.enter(eye);
             t.enter(wall);
             t.frames(2);
             EXPECT_EQ(t.logSinceStart().find("Far Wall"), std::string::npos) << "12 units away";
             wall.setPosition({0, 1, 9});
             t.frames(2);
             EXPECT_NE(t.logSinceStart().find("Far Wall"), std::string::npos) << "9 units away";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // gtest has already called SetUp for this test, so the first TearDown ends that world, and
        // the world of the last case is left for gtest's own TearDown. Each case thus gets a fresh
        // world.
        TearDown();
        SetUp();
        // Taken after SetUp, so lines from earlier cases and from building the world do not count
        // for this case.
        logStart = gameLog().lines().size();
        c.run(*this);
    }
}

}  // namespace
}  // namespace hc::test
