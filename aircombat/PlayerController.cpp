/*
 * Turns the player's input into flight-model commands and keeps the damage markers of the ground
 * targets in step with their hit counters. At start it resets the counters, records the aircraft
 * and lays out the touch areas; each frame it then tends the engine sound, updates the markers
 * and, while control is active, runs one control step. Hits come in separately through a static
 * call that finds the target by object name. One table ties names, object references and counters
 * together, and the hit counting, marker updates, reset and content check all work from it. The
 * counters, touch areas and control mode are static, so they are shared by all instances.
 */
#include "aircombat/PlayerController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/ClassRegistry.h"
#include "platform/core/ContentChecks.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/flight/FlightModel.h"
#include "platform/flight/WeaponController.h"
#include "platform/services/Input.h"
#include "platform/services/SoundSource.h"
#include "platform/ui/Screen.h"

namespace hc {

// Each row pairs an object name with pointers to members, which need an instance to be read, and a
// plain pointer to a static counter, which does not. The object named "g3" uses the AA fields; in
// the other rows the name and the field agree. A further target needs its three references, a
// counter, a row here with a larger array size, and its registrations at the end.
const std::array<PlayerController::GroundTarget, 15>& PlayerController::groundTargets() {
    static const std::array<GroundTarget, 15> targets = {
        {{"g3", &PlayerController::AA, &PlayerController::life1AA, &PlayerController::life2AA,
          &PlayerController::countlifeAA},
         {"AA1", &PlayerController::AA1, &PlayerController::life1AA1, &PlayerController::life2AA1,
          &PlayerController::countlifeAA1},
         {"AA2", &PlayerController::AA2, &PlayerController::life1AA2, &PlayerController::life2AA2,
          &PlayerController::countlifeAA2},
         {"AA3", &PlayerController::AA3, &PlayerController::life1AA3, &PlayerController::life2AA3,
          &PlayerController::countlifeAA3},
         {"AA4", &PlayerController::AA4, &PlayerController::life1AA4, &PlayerController::life2AA4,
          &PlayerController::countlifeAA4},
         {"AA5", &PlayerController::AA5, &PlayerController::life1AA5, &PlayerController::life2AA5,
          &PlayerController::countlifeAA5},
         {"AA6", &PlayerController::AA6, &PlayerController::life1AA6, &PlayerController::life2AA6,
          &PlayerController::countlifeAA6},
         {"AA7", &PlayerController::AA7, &PlayerController::life1AA7, &PlayerController::life2AA7,
          &PlayerController::countlifeAA7},
         {"AA8", &PlayerController::AA8, &PlayerController::life1AA8, &PlayerController::life2AA8,
          &PlayerController::countlifeAA8},
         {"AA9", &PlayerController::AA9, &PlayerController::life1AA9, &PlayerController::life2AA9,
          &PlayerController::countlifeAA9},
         {"AA10", &PlayerController::AA10, &PlayerController::life1AA10, &PlayerController::life2AA10,
          &PlayerController::countlifeAA10},
         {"AA11", &PlayerController::AA11, &PlayerController::life1AA11, &PlayerController::life2AA11,
          &PlayerController::countlifeAA11},
         {"AA12", &PlayerController::AA12, &PlayerController::life1AA12, &PlayerController::life2AA12,
          &PlayerController::countlifeAA12},
         {"AA13", &PlayerController::AA13, &PlayerController::life1AA13, &PlayerController::life2AA13,
          &PlayerController::countlifeAA13},
         {"AA14", &PlayerController::AA14, &PlayerController::life1AA14, &PlayerController::life2AA14,
          &PlayerController::countlifeAA14}}};
    return targets;
}

// The pointer leads to the shared static counter itself, so a write through it changes what the
// next marker update sees.
int* PlayerController::hitCounter(const std::string& name) {
    for (const GroundTarget& t : groundTargets())
        if (name == t.name) return t.hits;
    return nullptr;
}

// Looked up again on each call instead of being kept, so callers must handle null: the aircraft
// may be gone, or may have had no flight model at start.
FlightModel* PlayerController::flightModel() const {
    SceneObject* o = flight.get();
    return o ? o->get<FlightModel>() : nullptr;
}

void PlayerController::onStart() {
    // The counters outlive a scene load; left alone, hits from an earlier battle would hide
    // markers in this one.
    for (const GroundTarget& t : groundTargets()) *t.hits = 0;
    const FlightModel* fm = get<FlightModel>();
    // Without a flight model the shared reference is emptied, so it cannot go on naming an
    // aircraft from an earlier scene.
    flight = fm ? object().ref() : ObjectRef();
    if (fm) directVelBack = fm->DirectVelocity;
    View = scene().findFirst<FlightCameraRig>();
    const Screen& screen = world().service<Screen>();
    const auto half = static_cast<float>(screen.width() / 2);
    const auto height = static_cast<float>(screen.height());
    // The origin is bottom-left, so the shorter height cuts off the top. On a 1280 by 720 screen
    // the steering area is 640 by 620 pixels and the throttle strip 640 by 50. New objects also
    // discard any drag state left from before.
    controllerTouch = std::make_shared<TouchScreenVal1>(0.0f, 0.0f, half, height - 100);
    sliceTouch = std::make_shared<TouchScreenVal1>(0.0f, 0.0f, half, 50.0f);
}

void PlayerController::onFrame() {
    // The engine sound: kept playing on the aircraft's source.
    if (SoundSource* source = get<SoundSource>(); source && !heliSound.empty()) {
        source->clip = heliSound;
        // Started again whenever it has stopped, so the engine is heard continuously even if the
        // source does not loop.
        if (!source->isPlaying()) source->play();
    }
    // Runs even when control is off, and picks up counters that were changed by something other
    // than countHit.
    updateMarkers();
    if (flightModel() && Active) controlStep();
}

// Static, so a projectile can report a hit without knowing the player. The counter rises once per
// call however many PlayerControllers the scene has, and each of them then updates its own
// markers. Names outside the table are ignored.
void PlayerController::countHit(Scene& scene, const std::string& name) {
    for (const GroundTarget& t : groundTargets()) {
        if (name != t.name) continue;
        // Markers must be updated after every single increment. Three rounds landing together take
        // the counter through 1, 2 and 3, hiding the first marker at 1 and the second at 3; one
        // update at the end would see only 3 and leave the first marker showing.
        ++*t.hits;
        for (PlayerController* p : scene.findAll<PlayerController>()) p->updateMarkers(t);
        return;
    }
}

void PlayerController::updateMarkers() {
    for (const GroundTarget& t : groundTargets()) updateMarkers(t);
}

void PlayerController::updateMarkers(const GroundTarget& t) {
    if (!(this->*t.target).get()) return;  // destroyed, or not in this scene
    const int hits = *t.hits;
    if (hits == 1)
        if (SceneObject* m = (this->*t.life1).get(); m && m->activeSelf()) m->setActive(false);
    // Nothing here shows a marker again, so one hidden at 3 stays hidden when the count passes 9.
    // Testing activeSelf keeps setActive from being called on a marker that is already hidden.
    if (hits >= 3 && hits <= 9)
        if (SceneObject* m = (this->*t.life2).get(); m && m->activeSelf()) m->setActive(false);
}

// Sends one step of stick, rudder and throttle to the flight model. The steering scheme decides
// the first two; the throttle comes from the touch strip in both schemes.
void PlayerController::controlStep() {
    FlightModel* fm = flightModel();
    // The control-mode button can call this outside the frame update, and the touch areas are null
    // before start or after their flags are put back to "none".
    if (!fm || !controllerTouch || !sliceTouch) return;
    fm->SimpleControl = !SimpleControl;
    const float gain = AccelerationSensitivity;
    float rudder = 0;
    if (Acceleration) {
        const Vec3 a = world().service<Input>().acceleration();
        // The 0.3 offset puts the neutral position at a.y = -0.3, and the vertical axis has half
        // the horizontal response. With a gain of 5, an acceleration of x 0.1 and y -0.1 gives a
        // stick of (0.5, 0.5).
        const Vec2 stick = Vec2(a.x, (a.y + 0.3f) * 0.5f) * gain;
        fm->FixedX = false;
        fm->FixedY = false;
        fm->FixedZ = true;
        fm->AxisControl(stick);
        rudder = stick.x;
    } else {
        // Both branches write all three flags, because the scheme can change in flight and a value
        // left by the other one would persist. Only FixedX differs between them.
        fm->FixedX = true;
        fm->FixedY = false;
        fm->FixedZ = true;
        Vec2 d = controllerTouch->OnDragDirection(true);
        // Any drag longer than one pixel becomes a unit vector, so its direction steers and its
        // length does not: (30, -40) becomes (0.6, -0.8). The test also keeps a zero drag from
        // being divided by its own length.
        if (const float len = glm::length(d); len > 1) d /= len;
        // Screen y runs downwards, so it is negated for the stick. At a gain of 5, the direction
        // (0.6, -0.8) gives a stick of (2.1, 2.8) and a rudder of 0.9.
        fm->AxisControl(Vec2(d.x, -d.y) * gain * 0.7f);
        rudder = d.x * gain * 0.3f;
    }
    fm->TurnControl(rudder);
    // Called for its effect on slideVal, which the next line reads; the returned drag is not
    // needed. Without this call the throttle would not follow new touches on the strip.
    sliceTouch->OnDragDirection(true);
    fm->SpeedUp(sliceTouch->slideVal.x);
}

void PlayerController::launch(int weapon) {
    // LaunchWeapon takes no argument and CurrentWeapon is static, so the choice has to be stored
    // before the launch.
    WeaponController::CurrentWeapon = weapon;
    SceneObject* plane = flight.get();
    // The recorded aircraft is preferred; this component's own object serves only when that
    // reference is empty.
    if (WeaponController* wc = plane ? plane->get<WeaponController>() : get<WeaponController>()) wc->LaunchWeapon();
}

void PlayerController::fire_func() { launch(0); }
void PlayerController::missile_func() { launch(1); }
void PlayerController::fire_func1() { launch(2); }
void PlayerController::missile_func1() { launch(3); }

void PlayerController::camera_func() {
    if (FlightCameraRig* rig = View.get()) rig->SwitchCamera();
}

void PlayerController::controlChange_func() {
    Acceleration = !Acceleration;
    // The immediate step gives the flight model the new scheme's axis flags without waiting for
    // the next frame.
    if (flightModel()) controlStep();
}

namespace {

// Reports content that would leave the player without steering, weapons, engine sound or working
// damage markers. It walks the same target table as the game code, so both agree on names and
// fields.
void checkPlayer(const PlayerController& p, std::vector<ContentError>& out) {
    if (!p.object().get<FlightModel>())
        checks::problem(p, out, "", "no FlightModel beside the PlayerController (nothing to steer)",
                        "add a FlightModel component to " + p.object().path());
    if (!p.object().get<WeaponController>())
        checks::problem(p, out, "", "no WeaponController beside the PlayerController (the fire buttons launch nothing)",
                        "add a WeaponController component to " + p.object().path());
    if (p.heliSound.empty())
        checks::problem(p, out, "heliSound", "no engine sound", "set \"heliSound\" to a sound clip name");
    for (const PlayerController::GroundTarget& t : PlayerController::groundTargets()) {
        const SceneObject* target = (p.*t.target).get();
        // Gives the field name used in the messages: the row "g3" yields "AA", "life1AA" and
        // "life2AA", and the row "AA4" yields "AA4", "life1AA4" and "life2AA4".
        const std::string field = std::string(t.name) == "g3" ? "AA" : t.name;
        const std::string life1 = "life1" + field, life2 = "life2" + field;
        if (!target) {
            // A target left out together with its markers is accepted, so a scene may use fewer
            // than fifteen. Markers without a target are reported, because updateMarkers returns
            // early for an empty target and would never hide them.
            if ((p.*t.life1).get() || (p.*t.life2).get())
                checks::problem(p, out, field,
                                "markers " + life1 + "/" + life2 + " are set but the target " + field + " is not",
                                "set \"" + field + "\" to the path of the object named \"" + t.name + "\"");
            continue;
        }
        // Hits are matched by object name and not by this reference, so with a different name the
        // hits on this object would not reach its counter.
        if (target->name() != t.name)
            checks::problem(
                p, out, field,
                field + " is the object \"" + target->name() + "\", but its hits are counted on \"" + t.name + "\"",
                "rename " + target->path() + " \"" + t.name + "\" or point \"" + field + "\" at that object");
        if (!(p.*t.life1).get())
            checks::problem(p, out, life1, "target " + std::string(t.name) + " has no first marker",
                            "set \"" + life1 + "\" to its first marker");
        if (!(p.*t.life2).get())
            checks::problem(p, out, life2, "target " + std::string(t.name) + " has no second marker",
                            "set \"" + life2 + "\" to its second marker");
    }
}

const Registration<PlayerController> registration("PlayerController", [](ClassBuilder<PlayerController>& c) {
    c.field("life1AA", &PlayerController::life1AA);
    c.field("life2AA", &PlayerController::life2AA);
    c.field("AA", &PlayerController::AA);
    c.field("life1AA1", &PlayerController::life1AA1);
    c.field("life2AA1", &PlayerController::life2AA1);
    c.field("AA1", &PlayerController::AA1);
    c.field("life1AA2", &PlayerController::life1AA2);
    c.field("life2AA2", &PlayerController::life2AA2);
    c.field("AA2", &PlayerController::AA2);
    c.field("life1AA3", &PlayerController::life1AA3);
    c.field("life2AA3", &PlayerController::life2AA3);
    c.field("AA3", &PlayerController::AA3);
    c.field("life1AA4", &PlayerController::life1AA4);
    c.field("life2AA4", &PlayerController::life2AA4);
    c.field("AA4", &PlayerController::AA4);
    c.field("life1AA5", &PlayerController::life1AA5);
    c.field("life2AA5", &PlayerController::life2AA5);
    c.field("AA5", &PlayerController::AA5);
    c.field("life1AA6", &PlayerController::life1AA6);
    c.field("life2AA6", &PlayerController::life2AA6);
    c.field("AA6", &PlayerController::AA6);
    c.field("life1AA7", &PlayerController::life1AA7);
    c.field("life2AA7", &PlayerController::life2AA7);
    c.field("AA7", &PlayerController::AA7);
    c.field("life1AA8", &PlayerController::life1AA8);
    c.field("life2AA8", &PlayerController::life2AA8);
    c.field("AA8", &PlayerController::AA8);
    c.field("life1AA9", &PlayerController::life1AA9);
    c.field("life2AA9", &PlayerController::life2AA9);
    c.field("AA9", &PlayerController::AA9);
    c.field("life1AA10", &PlayerController::life1AA10);
    c.field("life2AA10", &PlayerController::life2AA10);
    c.field("AA10", &PlayerController::AA10);
    c.field("life1AA11", &PlayerController::life1AA11);
    c.field("life2AA11", &PlayerController::life2AA11);
    c.field("AA11", &PlayerController::AA11);
    c.field("life1AA12", &PlayerController::life1AA12);
    c.field("life2AA12", &PlayerController::life2AA12);
    c.field("AA12", &PlayerController::AA12);
    c.field("life1AA13", &PlayerController::life1AA13);
    c.field("life2AA13", &PlayerController::life2AA13);
    c.field("AA13", &PlayerController::AA13);
    c.field("life1AA14", &PlayerController::life1AA14);
    c.field("life2AA14", &PlayerController::life2AA14);
    c.field("AA14", &PlayerController::AA14);
    c.field("heliSound", &PlayerController::heliSound);
    c.field("View", &PlayerController::View);
    c.field("Active", &PlayerController::Active);
    c.field("AccelerationSensitivity", &PlayerController::AccelerationSensitivity);
    c.op("fire_func", &PlayerController::fire_func);
    c.op("missile_func", &PlayerController::missile_func);
    c.op("fire_func1", &PlayerController::fire_func1);
    c.op("missile_func1", &PlayerController::missile_func1);
    c.op("camera_func", &PlayerController::camera_func);
    c.op("controlChange_func", &PlayerController::controlChange_func);
    // From here on the entries are static members, registered as flags because they belong to the
    // program and not to one component.
    c.flag("flight", &PlayerController::flight);
    c.flag("controllerTouch", &PlayerController::controllerTouch);
    c.flag("sliceTouch", &PlayerController::sliceTouch);
    c.flag("SimpleControl", &PlayerController::SimpleControl);
    c.flag("Acceleration", &PlayerController::Acceleration);
    c.flag("directVelBack", &PlayerController::directVelBack);
    c.flag("countlifeAA", &PlayerController::countlifeAA);
    c.flag("countlifeAA1", &PlayerController::countlifeAA1);
    c.flag("countlifeAA2", &PlayerController::countlifeAA2);
    c.flag("countlifeAA3", &PlayerController::countlifeAA3);
    c.flag("countlifeAA4", &PlayerController::countlifeAA4);
    c.flag("countlifeAA5", &PlayerController::countlifeAA5);
    c.flag("countlifeAA6", &PlayerController::countlifeAA6);
    c.flag("countlifeAA7", &PlayerController::countlifeAA7);
    c.flag("countlifeAA8", &PlayerController::countlifeAA8);
    c.flag("countlifeAA9", &PlayerController::countlifeAA9);
    c.flag("countlifeAA10", &PlayerController::countlifeAA10);
    c.flag("countlifeAA11", &PlayerController::countlifeAA11);
    c.flag("countlifeAA12", &PlayerController::countlifeAA12);
    c.flag("countlifeAA13", &PlayerController::countlifeAA13);
    c.flag("countlifeAA14", &PlayerController::countlifeAA14);
    c.check(&checkPlayer);
});

}  // namespace

}  // namespace hc
