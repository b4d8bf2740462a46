// What the player sees through the main camera in every mission scene, as
// projected through it: at the opening's hand-over, standing and walking on
// foot, in flight and with his back to a wall, the hero is a small figure in
// the lower half of the screen, centred left to right; the street from 2 m to
// 30 m ahead of him is in view, and so is an enemy standing 8 m ahead or 4 m
// to his side; the camera is never inside a building or the ground. In a car,
// the helicopter and the tank the vehicle is on screen, in the lower part of
// it and centred, and the road ahead is in view.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "enemies/PlayerDetector.h"
#include "hero/ActionView.h"
#include "hero/CameraPullIn.h"
#include "platform/core/FlagRegistry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/kits/JoystickKit.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Screen.h"
#include "tests/EngineTestSupport.h"
#include "vehicles/VehicleDoor.h"
#include "vehicles/VehicleView.h"

namespace hc::test {
namespace {

// A box standing in the world: its centre, half sizes and turn about the vertical.
struct Body {
    Vec3 centre{0};
    Vec3 half{0.4f, 0.9f, 0.4f};
    float yaw = 0;
};

// A person standing with his feet at `feet`.
Body person(const Vec3& feet) { return {feet + Vec3(0, 0.9f, 0), {0.4f, 0.9f, 0.4f}, 0}; }

// Where a body shows on the screen, in fractions of its width and height (origin bottom-left).
struct OnScreen {
    Vec2 min{std::numeric_limits<float>::infinity()}, max{-std::numeric_limits<float>::infinity()};
    bool behind = false;  // a corner behind the camera

    [[nodiscard]] bool whollyOn() const { return !behind && min.x >= 0 && min.y >= 0 && max.x <= 1 && max.y <= 1; }
    // The share of the screen its outline covers.
    [[nodiscard]] float cover() const {
        if (behind) return 1;
        const Vec2 lo = glm::clamp(min, Vec2(0), Vec2(1)), hi = glm::clamp(max, Vec2(0), Vec2(1));
        return std::max(0.0f, hi.x - lo.x) * std::max(0.0f, hi.y - lo.y);
    }
};

std::string describe(const OnScreen& s) {
    std::ostringstream out;
    out.precision(3);
    out << "x " << s.min.x << ".." << s.max.x << ", y " << s.min.y << ".." << s.max.y << (s.behind ? " (behind)" : "");
    return out.str();
}

OnScreen project(const Camera& camera, const Body& b) {
    const Vec2 size(static_cast<float>(World::current().service<Screen>().width()),
                    static_cast<float>(World::current().service<Screen>().height()));
    const Quat turn = quatFromEuler(Vec3(0, b.yaw, 0));
    OnScreen s;
    for (const float x : {-1.0f, 1.0f})
        for (const float y : {-1.0f, 1.0f})
            for (const float z : {-1.0f, 1.0f}) {
                const Vec3 p = camera.worldToScreenPoint(b.centre + turn * (b.half * Vec3(x, y, z)));
                if (p.z <= camera.nearClip) s.behind = true;
                const Vec2 f(p.x / size.x, p.y / size.y);
                s.min = glm::min(s.min, f);
                s.max = glm::max(s.max, f);
            }
    return s;
}

bool pointInView(const Camera& camera, const Vec3& p) {
    const Vec2 size(static_cast<float>(World::current().service<Screen>().width()),
                    static_cast<float>(World::current().service<Screen>().height()));
    const Vec3 s = camera.worldToScreenPoint(p);
    return s.z > camera.nearClip && s.x >= 0 && s.x <= size.x && s.y >= 0 && s.y <= size.y;
}

// The solid box collider that does not move (a building, the ground) the point is inside of, or null.
const SceneObject* insideStaticBox(const Scene& scene, const Vec3& p, float margin) {
    for (const BoxCollider* box : scene.findAll<BoxCollider>()) {
        const SceneObject& o = box->object();
        if (box->isTrigger || !box->enabled() || !o.activeInHierarchy() || o.get<PhysicsBody>()) continue;
        const Vec3 local = o.inverseTransformPoint(p) - box->center;
        const Vec3 half = 0.5f * box->size;
        const Vec3 grown = half + margin / glm::max(o.lossyScale(), Vec3(1e-3f));
        if (std::fabs(local.x) < grown.x && std::fabs(local.y) < grown.y && std::fabs(local.z) < grown.z) return &o;
    }
    return nullptr;
}

Vec3 level(const Vec3& v) { return {v.x, 0, v.z}; }

// The body of a figure or a vehicle: its character controller's capsule, else
// its drawn shape around its box collider's centre.
Body bodyOf(const SceneObject& o) {
    Body b;
    b.yaw = o.eulerAngles().y;
    const Vec3 scale = o.lossyScale();
    if (const auto* cc = o.get<CharacterController>()) {
        b.centre = o.transformPoint(cc->center);
        b.half = Vec3(cc->radius, 0.5f * cc->height, cc->radius) * scale;
    } else if (const auto* box = o.get<BoxCollider>()) {
        b.centre = o.transformPoint(box->center);
        b.half = 0.5f * (o.visual ? o.visual->size : box->size) * scale;
    } else {
        b.centre = o.position();
    }
    return b;
}

class CameraFraming : public GameWorldFixtureOf<::testing::TestWithParam<int>> {
protected:
    void SetUp() override {
        GameWorldFixtureOf::SetUp();
        ASSERT_TRUE(world->loadScene(GetParam()));
        ASSERT_TRUE(world->loadErrors().empty()) << world->loadErrors().front();
    }

    SceneObject& hero() {
        SceneObject* h = scene().findByName("Hero Player");
        EXPECT_NE(h, nullptr);
        return *h;
    }
    const Camera& camera() {
        const Camera* c = Camera::main();
        EXPECT_NE(c, nullptr);
        return *c;
    }
    void run(double seconds) {
        for (int f = 0; f < static_cast<int>(seconds * 60); ++f) world->frame();
    }
    Button* button(const char* operation) {
        for (Button* b : scene().findAll<Button>())
            if ((b->operation == operation || b->operationName() == operation) && b->pressable() &&
                b->object().activeInHierarchy())
                return b;
        return nullptr;
    }
    bool handedOver() {
        const SceneObject* sticks = scene().findByName("Joysticks");
        return button("Btn_Play") || (sticks && sticks->activeInHierarchy() && hero().activeInHierarchy());
    }
    // Plays the opening until the player is handed the game (the card, or the controls).
    void toHandOver() {
        for (int f = 0; f < 60 * 40 && !handedOver(); ++f) world->frame();
        ASSERT_TRUE(handedOver()) << "no hand-over within 40 s";
    }
    // From the hand-over into play, the hero on his feet and the camera settled behind him.
    void toPlay() {
        toHandOver();
        if (Button* play = button("Btn_Play")) play->press();
        for (int f = 0; f < 60 * 10 && !hero().activeInHierarchy(); ++f) world->frame();
        ASSERT_TRUE(hero().activeInHierarchy()) << "the hero never showed";
        run(2);
    }

    // A hero who starts on a roof is set down at the central crossing.
    void toStreet() {
        SceneObject& h = hero();
        if (const auto below = scene().physics().raycast(h.position() + Vec3(0, 0.5f, 0), Vec3(0, -1, 0), 50);
            below && below->object.get() && !below->object.get()->compareTag("ground")) {
            const auto street = scene().physics().raycast(Vec3(0, h.position().y + 1, 0), Vec3(0, -1, 0), 50);
            ASSERT_TRUE(street && street->object.get()->compareTag("ground"));
            h.setPosition(street->point);
            run(1);
        }
    }

    // The checks of the player's view of his hero, as it stands now: the
    // street from 2 m ahead, enemies 8 m ahead and 4 m to his sides; in flight
    // the same on the ground under him.
    void expectPlayerView(const std::string& view, bool flying = false) {
        SCOPED_TRACE(view);
        const Camera& cam = camera();
        const SceneObject& h = hero();
        const OnScreen him = project(cam, bodyOf(h));
        EXPECT_LE(him.cover(), 0.06f) << "the hero covers too much: " << describe(him);
        EXPECT_TRUE(him.whollyOn()) << "the hero is not wholly on screen: " << describe(him);
        EXPECT_LE(him.max.y, 0.5f) << "the hero is not in the lower half: " << describe(him);
        EXPECT_NEAR(0.5f * (him.min.x + him.max.x), 0.5f, 0.06f) << "the hero is off centre: " << describe(him);

        Vec3 ahead = h.forward();
        ahead.y = 0;
        ahead = glm::normalize(ahead);
        const Vec3 side = glm::cross(Vec3(0, 1, 0), ahead);
        Vec3 feet = h.position();
        if (flying) {
            const auto below = scene().physics().raycast(feet, Vec3(0, -1, 0), 100);
            ASSERT_TRUE(below) << "no ground under him";
            feet = below->point;
        }
        for (const float d : {2.0f, 15.0f, 30.0f})
            EXPECT_TRUE(pointInView(cam, feet + ahead * d)) << "the ground " << d << " m ahead is out of view";
        const OnScreen front = project(cam, person(feet + ahead * 8.0f));
        EXPECT_TRUE(front.whollyOn()) << "an enemy 8 m ahead: " << describe(front);
        for (const float s : {-4.0f, 4.0f}) {
            const OnScreen beside = project(cam, person(feet + side * s));
            EXPECT_TRUE(beside.whollyOn()) << "an enemy " << s << " m to the side: " << describe(beside);
        }
        expectCameraClear();
    }

    // Neither the eye nor any corner of the near plane is inside a building or the ground.
    void expectCameraClear() {
        const Camera& cam = camera();
        const SceneObject& eye = cam.object();
        const Screen& screen = world->service<Screen>();
        const float h = cam.nearClip * std::tan(0.5f * cam.fieldOfView * kDegToRad);
        const float w = h * static_cast<float>(screen.width()) / static_cast<float>(screen.height());
        std::vector<Vec3> points{eye.position()};
        for (const float x : {-w, w})
            for (const float y : {-h, h}) points.push_back(eye.transformPoint(Vec3(x, y, cam.nearClip)));
        for (const Vec3& p : points) {
            const SceneObject* in = insideStaticBox(scene(), p, 0.0f);
            EXPECT_EQ(in, nullptr) << "the camera's near plane at " << p.x << ", " << p.y << ", " << p.z
                                   << " is inside " << (in ? in->path() : "");
        }
    }

    // Turns and moves the hero to stand 1 m in front of the nearest building
    // wall, his back to it; false when no building is in reach.
    bool backToAWall() {
        SceneObject& h = hero();
        const Vec3 chest = h.position() + Vec3(0, 1.2f, 0);
        std::optional<RayHit> nearest;
        float yaw = 0;
        for (int k = 0; k < 16; ++k) {
            const float y = 22.5f * static_cast<float>(k);
            const Vec3 way = quatFromEuler(Vec3(0, y, 0)) * Vec3(0, 0, 1);
            for (const RayHit& hit : scene().physics().raycastAll(chest, way, 40)) {
                const auto* box = dynamic_cast<const BoxCollider*>(hit.collider);
                const SceneObject* o = hit.object.get();
                if (!box || box->isTrigger || !o || o->get<PhysicsBody>() || (box->size * o->lossyScale()).y < 3)
                    continue;
                if (hit.distance > 2 && (!nearest || hit.distance < nearest->distance)) {
                    nearest = hit;
                    yaw = y + 180.0f;  // facing away from it
                }
                break;
            }
        }
        if (!nearest) return false;
        const Vec3 out = glm::normalize(Vec3(nearest->normal.x, 0, nearest->normal.z));
        h.setPosition(Vec3(nearest->point.x, h.position().y, nearest->point.z) + out * 1.0f);
        h.setEulerAngles(Vec3(0, std::atan2(out.x, out.z) * kRadToDeg, 0));
        (void)yaw;
        return true;
    }
};

TEST_P(CameraFraming, TheHandOverShowsTheHeroSmallAndTheStreetAhead) {
    toHandOver();
    run(0.1);
    expectPlayerView("at the hand-over");
}

TEST_P(CameraFraming, OnFootStandingAndWalkingTheHeroIsSmallCentredAndLow) {
    toPlay();
    expectPlayerView("standing");
    world->service<JoystickKit>().hold("Move_Turn_Joystick", Vec2(0, 1));
    run(1.5);
    expectPlayerView("walking");
    world->service<JoystickKit>().release("Move_Turn_Joystick");
}

TEST_P(CameraFraming, InFlightOverTheStreetTheHeroIsSmallCentredAndLow) {
    toPlay();
    toStreet();
    Button* fly = button("HeroController.Fly_Girl");
    if (!fly) fly = button("supermanFlying.flybtnFun");
    ASSERT_NE(fly, nullptr) << "no fly button";
    fly->press();
    // Forward on the stick he steers the flight with, until the camera has climbed after him.
    for (const char* stick : {"Move_Turn_Joystick", "Fly_Joystick"})
        world->service<JoystickKit>().hold(stick, Vec2(0, 1));
    // Right after the take-off (the follow camera still below him), high a
    // moment later, then lower as he glides down.
    const auto up = [&] {
        return hero().position().y - scene().physics().raycast(hero().position(), Vec3(0, -1, 0), 50)->point.y;
    };
    run(0.1);
    expectPlayerView("just after the take-off", true);
    run(1.1);
    ASSERT_GT(up(), 7.5f) << "he is not flying high";
    expectPlayerView("flying " + std::to_string(static_cast<int>(up())) + " m up", true);
    run(1.3);
    ASSERT_GT(up(), 2) << "he is not flying";
    expectPlayerView("flying " + std::to_string(static_cast<int>(up())) + " m up", true);
}

// An opponent within arm's reach in front of the hero, a street enemy (a duel
// fighter where the duel is): the player sees him whole, beside the hero
// rather than behind him, big enough to make out his blows; once he is gone
// the camera is back behind the hero.
TEST_P(CameraFraming, InACloseFightTheOpponentIsSeenWholeBesideTheHero) {
    toPlay();
    toStreet();
    SceneObject& h = hero();
    Vec3 ahead = h.forward();
    ahead.y = 0;
    ahead = glm::normalize(ahead);
    SceneObject* foe = nullptr;
    for (SceneObject* o : scene().findAllWithTag("Enemy"))
        if (!foe && o->get<PlayerDetector>()) foe = o;
    if (!foe) foe = world->instantiate(TemplateRef{"Enemy"}, h.position() + ahead * 5.0f, Quat(1, 0, 0, 0));
    ASSERT_NE(foe, nullptr);
    const std::string who = foe->name();
    SCOPED_TRACE("fighting " + who);
    for (const float d : {1.1f, 1.4f}) {
        foe->setPosition(h.position() + ahead * d);
        foe->lookAt(h.position());
        run(1);
        const Camera& cam = camera();
        const OnScreen him = project(cam, bodyOf(h));
        const OnScreen it = project(cam, person(foe->position()));
        SCOPED_TRACE(describe(it) + " behind the hero at " + describe(him));
        EXPECT_TRUE(it.whollyOn()) << "the opponent is not wholly on screen";
        EXPECT_TRUE(him.whollyOn()) << "the hero is not wholly on screen";
        EXPECT_GE(it.cover(), 0.015f) << "the opponent is too small to make out";
        const float hidden = std::max(0.0f, std::min(him.max.x, it.max.x) - std::max(him.min.x, it.min.x)) *
                             std::max(0.0f, std::min(him.max.y, it.max.y) - std::max(him.min.y, it.min.y));
        EXPECT_LE(hidden, it.cover() / 3) << "the hero covers the opponent";
        expectCameraClear();
    }
    world->destroy(foe);
    run(2);
    expectPlayerView("after the fight");
}

// A figure tagged "Enemy" with nothing of its own that moves it: where the
// test puts it, facing the way it is turned.
SceneObject& standIn(Scene& scene, const Vec3& feet, const Vec3& facing) {
    SceneObject& o = scene.createObject("StandIn");
    o.setTag("Enemy");
    o.setPosition(feet);
    o.setEulerAngles(Vec3(0, std::atan2(facing.x, facing.z) * kRadToDeg, 0));
    scene.enter(o);
    return o;
}

// A figure walking past in front of the hero, within reach, brings no swing;
// one that stops in front of him facing him does, and stays framed while he
// steps back a little.
TEST_P(CameraFraming, OnlyARealFightSwingsTheView) {
    toPlay();
    toStreet();
    const SceneObject& h = hero();
    const ActionView* view = camera().object().get<ActionView>();
    ASSERT_NE(view, nullptr);
    const Vec3 ahead = glm::normalize(level(h.forward()));
    const Vec3 side = glm::cross(Vec3(0, 1, 0), ahead);
    struct Pass {
        const char* what;
        float ahead, speed;  // m in front of the hero, m/s across
    };
    for (const Pass& p :
         {Pass{"walking past 1.5 m ahead", 1.5f, 1.5f}, Pass{"hurrying past 0.9 m ahead", 0.9f, 3.0f}}) {
        SCOPED_TRACE(p.what);
        SceneObject& passer = standIn(scene(), h.position() + ahead * p.ahead - side * 3.0f, side);
        float most = 0;
        for (float x = -3; x <= 3; x += p.speed / 60) {
            passer.setPosition(h.position() + ahead * p.ahead + side * x);
            world->frame();
            most = std::max(most, view->fight());
        }
        world->destroy(&passer);
        run(1);
        EXPECT_EQ(most, 0.0f) << "the view swung for a figure passing by";
    }
    SceneObject& foe = standIn(scene(), h.position() + ahead * 1.4f, -ahead);
    run(1.5);
    EXPECT_EQ(view->fight(), 1.0f) << "an opponent squaring up in front of the hero brought no fight view";
    // A step back, out of reach for a moment, and in again: the view holds.
    float least = 1;
    for (const float d : {2.9f, 1.4f}) {
        foe.setPosition(h.position() + ahead * d);
        for (int f = 0; f < 20; ++f) {
            world->frame();
            least = std::min(least, view->fight());
        }
    }
    EXPECT_GE(least, 0.9f) << "the fight view flickered as the opponent stepped back";
    world->destroy(&foe);
}

TEST_P(CameraFraming, AWallBehindTheHeroPullsTheCameraInFrontOfIt) {
    toPlay();
    if (!backToAWall()) GTEST_SKIP() << "no wall near the start";
    run(1.5);
    SCOPED_TRACE("with his back to a wall");
    expectCameraClear();
    const Camera& cam = camera();
    const CameraPullIn* pull = cam.object().get<CameraPullIn>();
    ASSERT_NE(pull, nullptr);
    EXPECT_LT(pull->reach(), 1.0f) << "the camera was not pulled in";
    // Nothing solid between the eye and the hero's chest.
    const Vec3 eye = cam.object().position();
    const Vec3 chest = hero().position() + Vec3(0, 1.5f, 0);
    const SceneObject* wall = insideStaticBox(scene(), eye, 0.0f);
    EXPECT_EQ(wall, nullptr);
    for (const RayHit& hit : scene().physics().raycastAll(eye, chest - eye, glm::length(chest - eye))) {
        const auto* c = dynamic_cast<const Collider*>(hit.collider);
        const SceneObject* o = hit.object.get();
        if (!c || c->isTrigger || !o || o->get<PhysicsBody>() || o == &hero() || o->isDescendantOf(hero())) continue;
        ADD_FAILURE() << o->path() << " stands between the camera and the hero";
    }
    const OnScreen him = project(cam, bodyOf(hero()));
    EXPECT_FALSE(him.behind) << "the hero is behind the camera";
    // Out again once he walks away from the wall.
    world->service<JoystickKit>().hold("Move_Turn_Joystick", Vec2(0, 1));
    run(2.5);
    world->service<JoystickKit>().release("Move_Turn_Joystick");
    run(1.5);
    expectCameraClear();
}

TEST_P(CameraFraming, InEveryVehicleTheVehicleIsLowCentredAndTheWayAheadInView) {
    toPlay();
    const SceneObject* rig = scene().findWithTag("maincamera2");
    const VehicleView* views = rig ? rig->get<VehicleView>() : nullptr;
    if (!views) GTEST_SKIP() << "no vehicle here";
    int seen = 0;
    for (const ObjectRef& v : views->vehicles) {
        SceneObject* vehicle = v.get();
        if (!vehicle) continue;
        VehicleDoor* door = nullptr;
        for (VehicleDoor* d : scene().findAll<VehicleDoor>())
            if (d->vehicle.get() == vehicle) door = d;
        if (!door || !door->object().activeInHierarchy()) continue;
        SCOPED_TRACE(vehicle->name());
        door->GetIn();
        run(3);
        ASSERT_TRUE(vehicle->activeInHierarchy());
        ++seen;
        const Camera& cam = camera();
        const OnScreen it = project(cam, bodyOf(*vehicle));
        EXPECT_TRUE(it.whollyOn()) << describe(it);
        EXPECT_LE(it.cover(), 0.15f) << describe(it);
        EXPECT_LE(0.5f * (it.min.y + it.max.y), 0.5f) << "not in the lower half: " << describe(it);
        EXPECT_NEAR(0.5f * (it.min.x + it.max.x), 0.5f, 0.06f) << describe(it);
        Vec3 ahead = vehicle->forward();
        ahead.y = 0;
        ahead = glm::normalize(ahead);
        const Vec3 ground(vehicle->position().x, vehicle->position().y, vehicle->position().z);
        for (const float d : {8.0f, 30.0f})
            EXPECT_TRUE(pointInView(cam, ground + ahead * d)) << "the way " << d << " m ahead is out of view";
        expectCameraClear();
        // Back out: the leave button of the vehicle's controls.
        for (Button* b : scene().findAll<Button>())
            if (b->object().name() == "Leave" && b->object().activeInHierarchy() && b->pressable()) {
                b->press();
                break;
            }
        run(3);
    }
    if (seen == 0) GTEST_SKIP() << "no vehicle door here";
}

constexpr int kScenes[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};

INSTANTIATE_TEST_SUITE_P(Missions, CameraFraming, ::testing::ValuesIn(kScenes),
                         [](const ::testing::TestParamInfo<int>& i) { return "scene" + std::to_string(i.param); });

// A camera intro is watched: the window draws from the intro rig's camera
// while the rig flies, the hero comes into its view on the way, and the
// hand-over gives the view back to the follow camera with the controls.
class CameraIntroView : public GameWorldFixtureOf<::testing::TestWithParam<int>> {};

TEST_P(CameraIntroView, TheRigIsSeenUntilTheHandOverGivesTheViewBack) {
    ASSERT_TRUE(world->loadScene(GetParam()));
    world->frame();
    const SceneObject* sticks = scene().findByName("Joysticks");
    const SceneObject* hero = scene().findByName("Hero Player");
    ASSERT_TRUE(sticks && hero);
    const float width = static_cast<float>(world->service<Screen>().width());
    const float height = static_cast<float>(world->service<Screen>().height());
    int introFrames = 0;
    bool heroSeen = false;
    for (int f = 0; f < 60 * 40; ++f) {
        const Camera* view = Camera::viewing();
        ASSERT_TRUE(view);
        if (view == Camera::main()) break;
        ASSERT_EQ(view->object().name(), "IntroView");
        ASSERT_FALSE(sticks->activeInHierarchy()) << "the controls came, the intro's view stayed (frame " << f << ")";
        if (hero->activeInHierarchy()) {
            const Vec3 s = view->worldToScreenPoint(hero->position() + Vec3(0, 1, 0));
            heroSeen = heroSeen || (s.z > 0 && s.x > 0 && s.x < width && s.y > 0 && s.y < height);
        }
        ++introFrames;
        world->frame();
    }
    EXPECT_GT(introFrames, 60) << "the intro was seen for less than a second";
    EXPECT_TRUE(heroSeen) << "the intro never showed the hero";
    EXPECT_EQ(Camera::viewing(), Camera::main()) << "the follow camera never took the view back";
    EXPECT_TRUE(sticks->activeInHierarchy()) << "the view came back before the controls";
    for (int f = 0; f < 120; ++f) world->frame();
    EXPECT_EQ(Camera::viewing(), Camera::main());
}

INSTANTIATE_TEST_SUITE_P(Intros, CameraIntroView, ::testing::Values(17, 18, 19),
                         [](const ::testing::TestParamInfo<int>& i) { return "scene" + std::to_string(i.param); });

}  // namespace
}  // namespace hc::test
