// How citizens and traffic react when shot or touched, the cash paid for
// touching named vehicles, the police siren, parking and the scripted extras.
#include <climits>
#include <string>
#include <vector>

#include "city/CharterScript.h"
#include "city/CitizensController.h"
#include "city/Detection.h"
#include "city/PoliceSiren.h"
#include "city/TrafficController.h"
#include "city/pizaboywalk.h"
#include "city/pizzaboy1.h"
#include "city/stopthings.h"
#include "city/trafficstop.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/services/Audio.h"
#include "platform/services/PrefStore.h"
#include "platform/ui/Label.h"
#include "platform/ui/WorldText.h"
#include "tests/EngineTestSupport.h"

namespace hc::test {
namespace {

// Gives each test a long route and helpers that build walkers and bodies. Contacts and triggers
// are injected into the physics scene, so most tests need not steer bodies into each other;
// frames() then lets the components react over time.
class CityLife : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // Both counters are static and outlive the world of a test, so they are put back before
        // each one. Otherwise a test would begin with the count the one before it left.
        CitizensController::citizenslife = 0;
        TrafficController::trafficlife = 0;
        route_ = &scene().createObject("Route");
        // The route's single waypoint lies 500 units off. At speed 1 no walker gets there within
        // the few seconds a test runs, so a disabled walker means that it was stopped and not that
        // it arrived.
        scene().createObject("far", route_).setPosition({0, 0, 500});
        scene().enter(*route_);
    }
    // A walker on a long straight route, with the given reaction component.
    template <class Reaction>
    SceneObject& onRoute(const std::string& name, Vec3 at) {
        // The object is returned before it enters the scene. The caller first sets the tag,
        // references and clips its reaction needs and then calls enter(), so the components start
        // with everything in place.
        SceneObject& o = scene().createObject(name);
        o.setPosition(at);
        o.add<BoxCollider>();
        auto& walker = o.add<CharterScript>();
        walker.pathsGiven = route_;
        walker.speed = 1;
        walker.frontoffSets = {0, 20, 0};  // looks over everything in these tests
        o.add<Reaction>();
        return o;
    }
    // Unlike onRoute, this one enters the scene at once and is ready to be used in a contact.
    SceneObject& thing(const std::string& name, const std::string& tag = "Untagged") {
        SceneObject& o = scene().createObject(name);
        o.setTag(tag);
        // Well to the side of the walkers near the origin, so it meets them only through touch()
        // or enterTrigger().
        o.setPosition({50, 0, 0});
        o.add<BoxCollider>();
        scene().enter(o);
        return o;
    }
    // Reports a contact whatever the distance between the two, which is why a bullet that stays at
    // x 50 can hit a car at x 0.
    void touch(SceneObject& a, SceneObject& b) { scene().physics().simulateContact(a, b, true); }
    void enterTrigger(SceneObject& a, SceneObject& b) { scene().physics().simulateTrigger(a, b); }
    SceneObject* route_ = nullptr;
};

// Follows the shared count from 1 through 0 to -2, and checks that it is shared by both citizens
// while dying is a matter for the one that was hit.
TEST_F(CityLife, AShotCitizenDiesStopsAndCountsEachHit) {
    SceneObject& message = scene().createObject("KillMessage");
    message.add<Label>();
    message.setActive(false);
    scene().enter(message);
    std::vector<SceneObject*> citizens;
    for (int i = 0; i < 2; ++i) {
        SceneObject& c = onRoute<CitizensController>("Citizen" + std::to_string(i),
                                                     {3.0f * static_cast<float>(i), 0, 0});
        c.setTag("walkers");
        c.get<CitizensController>()->killmessage = &message;
        // The shot citizen switches to "death", so the clip has to be in the list before the
        // citizen enters the scene.
        c.add<ClipPlayer>().clips = {"walk", "death"};
        scene().enter(c);
        citizens.push_back(&c);
    }
    // Written after both citizens have entered but before their first frame. The 1 read afterwards
    // shows that starting happens in that frame, and that it sets the count instead of adding to
    // it: two citizens still give 1.
    CitizensController::citizenslife = -7;  // the last scene's value
    frames(1);
    EXPECT_EQ(CitizensController::citizenslife, 1) << "every citizen that starts writes 1";

    // Its tag is "Untagged". The reaction looks at the tag of the other body, so this contact
    // changes neither the count nor the message.
    touch(*citizens[0], thing("Crate"));
    frames(1);
    EXPECT_EQ(CitizensController::citizenslife, 1) << "only bullets count";
    EXPECT_FALSE(message.activeSelf());

    SceneObject& bullet = thing("Flash", "Bullet");
    touch(*citizens[0], bullet);
    EXPECT_EQ(CitizensController::citizenslife, 0) << "one shot citizen is enough";
    EXPECT_FALSE(citizens[0]->get<CharterScript>()->enabled());
    EXPECT_EQ(citizens[0]->get<ClipPlayer>()->currentClip(), "death");
    EXPECT_TRUE(message.activeSelf());
    EXPECT_EQ(message.get<Label>()->text, "You Shot on Citizen !");
    EXPECT_TRUE(citizens[1]->get<CharterScript>()->enabled()) << "the other citizen walks on";

    // Here the bullet comes first and the citizen second, the reverse of the contacts above, so
    // the hit must register in either order.
    enterTrigger(bullet, *citizens[1]);  // a trigger-shaped shot counts as a hit too
    touch(*citizens[0], bullet);         // shot again where it lies
    // From 0, one hit on the second citizen and one more on the first make -2. The count is not
    // held at zero, and a citizen already dead still lowers it.
    EXPECT_EQ(CitizensController::citizenslife, -2);
    EXPECT_FALSE(citizens[1]->get<CharterScript>()->enabled());
}

// The count belongs to all the cars together: hits on different cars add up, and when it runs out
// even a car without a third hit explodes.
TEST_F(CityLife, TheThirdShotOnTheTrafficExplodesEveryCarOnceAndALateCarRevivesTheCount) {
    std::vector<SceneObject*> cars;
    for (int i = 0; i < 3; ++i) {
        SceneObject& car = onRoute<TrafficController>("Car" + std::to_string(i), {6.0f * static_cast<float>(i), 0, 0});
        // The blast is a template whose copies carry the tag "Crate", which lets the test count
        // them by tag.
        car.get<TrafficController>()->blast = TemplateRef{"ScenarioCrate"};
        scene().enter(car);
        cars.push_back(&car);
    }
    frames(1);
    EXPECT_EQ(TrafficController::trafficlife, 3);
    // Searches the scene anew on each call, so the same lambda serves before, during and after the
    // blasts.
    const auto blasts = [&] { return scene().findAllWithTag("Crate").size(); };
    SceneObject& bullet = thing("Flash", "Bullet");
    touch(*cars[0], bullet);
    // "Crate2" is only a name and the tag stays "Untagged", so this body is neither taken for a
    // bullet nor counted as a blast. The count thus goes from 3 to 1, by the two bullets alone.
    touch(*cars[1], thing("Crate2"));
    touch(*cars[1], bullet);
    frames(5);
    EXPECT_EQ(TrafficController::trafficlife, 1);
    EXPECT_EQ(blasts(), 0u) << "two hits: the traffic is intact";

    // The contact itself brings the count to 0, but the blasts are looked for only after a frame,
    // in which each car sees the shared value for itself.
    touch(*cars[2], bullet);
    EXPECT_EQ(TrafficController::trafficlife, 0);
    frames(1);
    EXPECT_EQ(blasts(), 3u) << "every car explodes on the next frame";
    for (SceneObject* car : cars) {
        EXPECT_TRUE(car->get<TrafficController>()->trafficends);
        EXPECT_FALSE(car->get<CharterScript>()->enabled()) << car->name() << " stops";
        bool blastHere = false;
        // Exact comparison of positions works because the car has stopped on the spot where its
        // blast was made.
        for (SceneObject* b : scene().findAllWithTag("Crate")) blastHere |= b->position() == car->position();
        EXPECT_TRUE(blastHere) << "a blast at " << car->name();
    }
    touch(*cars[0], bullet);
    // At 60 frames a second, 1 + 60 frames are about 1.02 s after the blasts, so the old three are
    // still there and a second round would show up as more. Another 65 frames bring it to 2.1 s,
    // past their 2 s.
    frames(60);
    EXPECT_EQ(blasts(), 3u) << "each car explodes once";
    frames(65);
    EXPECT_EQ(blasts(), 0u) << "the blasts are gone 2 s later";

    SceneObject& late = onRoute<TrafficController>("LateCar", {0, 0, -10});
    scene().enter(late);
    // Two frames, so the late car has started and also been updated once more. Had it not written
    // 3 first, it would find the count used up and stop like the others.
    frames(2);
    EXPECT_EQ(TrafficController::trafficlife, 3) << "a car that starts writes 3 again";
    EXPECT_FALSE(late.get<TrafficController>()->trafficends);
    EXPECT_TRUE(late.get<CharterScript>()->enabled());
}

// The deciding thing is the name of the touching object, "Hero Player"; a body named "Hero" leaves
// the car driving. Either way the drive to be stopped is the one on the car, even if the component
// sits on a child.
TEST_F(CityLife, TrafficStopsWhenTheHerosBodyTouchesTheCarOrAPartOfIt) {
    struct Case {
        const char* what;
        const char* toucher;
        bool onPart;   // trafficstop on a child part instead of the car itself
        bool trigger;  // the hero enters a trigger part rather than bumping a solid one
        bool stops;
    };
    const Case cases[] = {
        {"hero bumps the car", "Hero Player", false, false, true},
        {"hero bumps a door of the car", "Hero Player", true, false, true},
        {"hero walks into the car's trigger part", "Hero Player", true, true, true},
        {"some other body", "Hero", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject& car = onRoute<trafficstop>("Taxi", {0, 0, 0});
        SceneObject* part = &car;
        if (c.onPart) {
            // onRoute has already put the component on the car. It is taken off so that only the
            // door can stop the car, which shows that the component finds the drive on its parent.
            car.removeComponent(*car.get<trafficstop>());
            part = &scene().createObject("Door", &car);
            part->add<BoxCollider>().isTrigger = c.trigger;
            part->add<trafficstop>();
        }
        // Entered only now, so that a door added above comes into the scene along with its car.
        scene().enter(car);
        frames(1);
        SceneObject& toucher = thing(c.toucher);
        if (c.trigger) enterTrigger(toucher, *part);
        else
            touch(toucher, *part);
        EXPECT_EQ(car.get<CharterScript>()->enabled(), !c.stops);
        // Ten more frames without a new contact, to show that the stop is lasting and not just for
        // the frame of the touch.
        frames(10);
        EXPECT_EQ(car.get<CharterScript>()->enabled(), !c.stops) << "nothing starts it again";
        // Each case builds a new car at the same place, so the old pair is switched off before the
        // next one.
        car.setActive(false);
        toucher.setActive(false);
    }
}

// Adds a hero with a character controller and a hidden cash text. Payments are read back from the
// saved preferences and not from the component, so the tests see what would be kept.
class CashReward : public CityLife {
protected:
    void SetUp() override {
        CityLife::SetUp();
        text_ = &scene().createObject("CashText");
        text_->add<WorldText>().text = "+10";
        // Hidden from the start, so that a visible text can only come from a payment.
        text_->setActive(false);
        scene().enter(*text_);
        hero_ = &scene().createObject("Hero Player");
        hero_->add<CharacterController>();
        hero_->add<stopthings>().cashincrement = text_;
        scene().enter(*hero_);
        frames(1);
    }
    // Reports the hit as the hero's controller would while moving, without any movement or
    // nearness.
    void hit(SceneObject& vehicle) { scene().physics().simulateControllerHit(*hero_, vehicle); }
    // A missing entry reads as 0, so tests can call this before anything was paid.
    [[nodiscard]] int cash() const { return world->prefs().getInt("myCash", 0); }
    SceneObject* text_ = nullptr;
    SceneObject* hero_ = nullptr;
};

// The name must match exactly: "yellow" differs in case, "Bus " by a trailing blank, and "Yellow2"
// and "RedCar" merely begin with a paying name, so none of them pays.
TEST_F(CashReward, OnlyTheFiveNamesPayAndEachMovementStepPays) {
    struct Case {
        const char* name;
        int paid;
    };
    const Case cases[] = {{"Yellow", 10}, {"Hummer", 10}, {"Red", 10}, {"Bus", 10},   {"Racer", 10},
                          {"Yellow2", 0}, {"yellow", 0},  {"Bus ", 0}, {"RedCar", 0}, {"Hero Player", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The saved cash grows from case to case, so each one compares with the amount before its
        // own hit.
        const int before = cash();
        SceneObject& v = thing(c.name);
        hit(v);
        EXPECT_EQ(cash() - before, c.paid);
        EXPECT_EQ(text_->activeSelf(), c.paid > 0);
        // 70 frames are about 1.17 s, longer than the second for which the text shows, so the next
        // case begins with it hidden.
        frames(70);
        EXPECT_FALSE(text_->activeSelf());
        v.setActive(false);
    }
    // The saved value is changed behind the component's back. The five paying names had brought it
    // to 50, so a component that kept its own total would end at 350; reading the saved value at
    // each payment gives 40 + 30 * 10 = 340.
    world->prefs().setInt("myCash", 40);
    SceneObject& bus = thing("Bus");
    for (int step = 0; step < 30; ++step) {
        hit(bus);
        frames(1);
    }
    EXPECT_EQ(cash(), 340) << "pressing against the bus for 30 steps pays 300, added to the saved cash";
}

// Each payment sets its own timer and a later one does not extend an earlier one. With payments at
// 0, 0.5 and about 1.02 s, the text hides at 1 s, and the timer of the second payment hides it
// again at 1.5 s, only about half a second after the third.
TEST_F(CashReward, EachPaymentHidesTheTextWhenItsOwnSecondIsUp) {
    SceneObject& yellow = thing("Yellow");
    SceneObject& racer = thing("Racer");
    hit(yellow);
    frames(30);  // 0.5 s
    hit(racer);
    EXPECT_TRUE(text_->activeSelf());
    frames(31);  // just past 1 s after the first payment
    EXPECT_FALSE(text_->activeSelf()) << "the first payment's second is up, though the second payment showed it since";
    hit(yellow);
    EXPECT_TRUE(text_->activeSelf());
    frames(31);  // past the second payment's second: hides it early again
    EXPECT_FALSE(text_->activeSelf());
    EXPECT_EQ(cash(), 30);
}

TEST_F(CashReward, SavedCashStopsAtTheLargestValueInsteadOfWrappingRound) {
    // Four below the limit, so that adding 10 would overflow an int. The payment must stop at
    // INT_MAX, and another one from there must change nothing.
    world->prefs().setInt("myCash", INT_MAX - 4);
    hit(thing("Hummer"));
    EXPECT_EQ(cash(), INT_MAX);
    hit(thing("Hummer"));
    EXPECT_EQ(cash(), INT_MAX);
}

// Playing is tied to coming into range, not to being in range: the number of plays rises only on
// the first step inside, and the sound ends on the first step outside.
TEST_F(CityLife, SirenSoundsOncePerVisitWithinFiftyUnits) {
    SceneObject& hero = thing("Hero Player");
    SceneObject& police = scene().createObject("PoliceCar");
    SoundSource& source = police.add<SoundSource>();
    auto& siren = police.add<PoliceSiren>();
    siren.player = &hero;
    siren.policeCar = &police;
    siren.siren = SoundClip{"siren"};
    scene().enter(police);
    struct Step {
        // The car stays at the origin and the hero is moved along z only, so this coordinate is
        // also the expected value of dist.
        float heroAt;  // distance from the car
        int played;    // siren plays so far
        bool sounding;
    };
    // The limit itself counts as inside: 50.5 is silent and 50 plays. Going out to 51 and back to
    // 45 makes the second play, 60 and then 49 the third, while 20 and 0 add none because the
    // siren is still sounding.
    const Step walk[] = {
        {80, 0, false}, {50.5f, 0, false}, {50, 1, true},  {20, 1, true}, {0, 1, true},  // 0: not "within"
        {51, 1, false}, {45, 2, true},     {60, 2, false}, {49, 3, true},
    };
    for (const Step& s : walk) {
        SCOPED_TRACE("hero at " + std::to_string(s.heroAt));
        hero.setPosition({0, 0, s.heroAt});
        frames(1);
        EXPECT_FLOAT_EQ(siren.dist, s.heroAt);
        EXPECT_EQ(world->service<Audio>().played(police.ref(), "siren"), s.played);
        EXPECT_EQ(source.isPlaying(), s.sounding);
    }
}

// Checks three states in turn: resting on the road without being parked, being placed at the
// reference, and being left alone after that.
TEST_F(CityLife, ACarDrivenOntoAParkingPlaceIsSnappedIntoItOnce) {
    SceneObject& ground = scene().createObject("Road");
    // A box 1 high centred at -0.5 has its top at y 0. The car, also 1 high and starting at y 1,
    // drops half a unit onto it.
    ground.setPosition({0, -0.5f, 0});
    ground.add<BoxCollider>().size = {200, 1, 200};
    scene().enter(ground);
    SceneObject& bay = scene().createObject("Parking");
    // The bay covers x 18 to 22 and z -3 to 3, with its top at 0.1, so the car at the origin is
    // well clear of it.
    bay.setPosition({20, 0.05f, 0});
    bay.add<BoxCollider>().size = {4, 0.1f, 6};
    scene().enter(bay);
    SceneObject& bayRef = scene().createObject("ParkingRef");
    // Deliberately off the bay's centre and turned by 90 degrees, so the final pose can only have
    // come from this object and not from the bay or the car.
    bayRef.setPosition({21, 0, 1});
    bayRef.setEulerAngles({0, 90, 0});
    scene().enter(bayRef);
    SceneObject& shown = scene().createObject("ParkedSign");
    shown.setActive(false);
    scene().enter(shown);

    SceneObject& car = scene().createObject("Car");
    car.setPosition({0, 1, 0});
    car.add<BoxCollider>().size = {2, 1, 4};
    car.add<PhysicsBody>().mass = 100;
    Detection& detection = car.add<Detection>();
    detection.parkingRef = &bayRef;
    detection.parking = &shown;
    scene().enter(car);
    frames(30);
    EXPECT_FALSE(detection.status) << "on the road: not parked";
    EXPECT_FALSE(car.get<PhysicsBody>()->isKinematic);

    // The car's underside is at 0.7, still 0.6 above the bay, and one frame of falling hardly
    // closes that gap. Being over the place is therefore enough to be parked; the car need not
    // have landed on it.
    car.setPosition({19, 1.2f, -1});
    frames(1);
    ASSERT_TRUE(detection.status);
    EXPECT_TRUE(car.get<PhysicsBody>()->isKinematic);
    EXPECT_FLOAT_EQ(car.position().x, 21);
    EXPECT_FLOAT_EQ(car.position().z, 1);
    EXPECT_NEAR(car.eulerAngles().y, 90, 1e-3);
    EXPECT_TRUE(shown.activeSelf());
    const float parkedHeight = car.position().y;
    frames(30);
    // A body that still fell or was pushed would have moved in these 30 frames; a kinematic one
    // keeps its height.
    EXPECT_FLOAT_EQ(car.position().y, parkedHeight) << "no longer moved by physics";

    // Driven off and onto the place again: it is not placed a second time.
    car.setPosition({19.5f, 1.2f, 0});
    // Hidden by hand, because it is still showing from the first parking. If the car were placed
    // again, the sign would reappear and x would jump from 19.5 to 21.
    shown.setActive(false);
    frames(2);
    EXPECT_FLOAT_EQ(car.position().x, 19.5f);
    EXPECT_FALSE(shown.activeSelf());
}

// Two independent timers run side by side: the swap acts at about 10.7 s and its object goes at
// 21.4 s, the walker leaves at 30 s. Each moment is pinned down by a check shortly before and one
// shortly after.
TEST_F(CityLife, ScriptedExtrasLeaveOnTheirTimers) {
    SceneObject& camera = scene().createObject("Main Camera");
    // The walker's cue at the end is expected to be addressed to this camera.
    camera.setTag("MainCamera");
    scene().enter(camera);
    SceneObject& controls = scene().createObject("GameControls");
    controls.setActive(false);
    scene().enter(controls);
    SceneObject& walker = scene().createObject("PizzaBoy");
    walker.add<pizaboywalk>().gamecontrols = &controls;
    scene().enter(walker);

    SceneObject& box = scene().createObject("Box");
    SceneObject& pizza = scene().createObject("Pizza");
    pizza.setActive(false);
    SceneObject& baba = scene().createObject("Baba");
    baba.add<ClipPlayer>().clips = {"idle", "idlebaba"};
    SceneObject& extra = scene().createObject("PizzaSwap");
    auto& swap = extra.add<pizzaboy1>();
    swap.pizzaboyBox = &box;
    swap.pizza = &pizza;
    swap.animationBaba = &baba;
    for (SceneObject* o : {&box, &pizza, &baba, &extra}) scene().enter(*o);
    // Both objects are removed during the test, after which the plain C++ references to them must
    // not be used. An ObjectRef can still be asked, and gives null once its object is gone.
    const ObjectRef walkerRef = walker.ref(), extraRef = extra.ref();

    // Runs to a point in world time, not for a number of frames, so the steps below do not add up
    // rounding. The small margin avoids an extra frame when the clock lands a hair below t.
    const auto until = [&](double t) {
        while (world->time().time < t - 1e-6) world->frame();
    };
    until(10.6);
    EXPECT_TRUE(box.activeSelf());
    EXPECT_FALSE(pizza.activeSelf());
    until(10.8);
    EXPECT_FALSE(box.activeSelf());
    EXPECT_TRUE(pizza.activeSelf());
    EXPECT_EQ(baba.get<ClipPlayer>()->currentClip(), "idlebaba");
    EXPECT_TRUE(extraRef.get());
    until(21.5);
    EXPECT_FALSE(extraRef.get()) << "the prop-swap extra is removed 10.7 s after the swap";

    until(29.9);
    EXPECT_TRUE(walkerRef.get());
    EXPECT_FALSE(controls.activeSelf());
    EXPECT_TRUE(world->cues().empty());
    until(30.1);
    EXPECT_FALSE(walkerRef.get());
    EXPECT_TRUE(controls.activeSelf());
    // Stops the test unless there is exactly one cue, since the first is read next.
    ASSERT_EQ(world->cues().size(), 1u);
    EXPECT_EQ(world->cues()[0].message, "SetTar2");
    EXPECT_EQ(world->cues()[0].target, camera.ref());
}

}  // namespace
}  // namespace hc::test
