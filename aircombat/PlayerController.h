#pragma once
// The game's layer over the aircraft's flight model: touch drags or device
// tilt become stick and rudder, a touch strip becomes the throttle, four
// buttons fire the weapons, one switches the camera and one the control mode;
// it keeps the engine sound going and shows the damage of the fifteen ground
// targets ("g3", "AA1" ... "AA14") by hiding their two markers.
//
// Touch control: the steering area is the left half of the screen without its
// top 100 pixels; the throttle strip is the bottom 50 pixels of the left half
// (inside the steering area). Tilt control reads the accelerometer.
#include <array>
#include <memory>

#include "aircombat/TouchScreenVal1.h"
#include "platform/core/Component.h"
#include "platform/flight/FlightCameraRig.h"

namespace hc {

class FlightModel;

class PlayerController : public Component {
public:
    // The fifteen ground targets, each with its two damage markers (content).
    ObjectRef life1AA, life2AA, AA;
    ObjectRef life1AA1, life2AA1, AA1;
    ObjectRef life1AA2, life2AA2, AA2;
    ObjectRef life1AA3, life2AA3, AA3;
    ObjectRef life1AA4, life2AA4, AA4;
    ObjectRef life1AA5, life2AA5, AA5;
    ObjectRef life1AA6, life2AA6, AA6;
    ObjectRef life1AA7, life2AA7, AA7;
    ObjectRef life1AA8, life2AA8, AA8;
    ObjectRef life1AA9, life2AA9, AA9;
    ObjectRef life1AA10, life2AA10, AA10;
    ObjectRef life1AA11, life2AA11, AA11;
    ObjectRef life1AA12, life2AA12, AA12;
    ObjectRef life1AA13, life2AA13, AA13;
    ObjectRef life1AA14, life2AA14, AA14;
    SoundClip heliSound;                // the engine sound
    Ref<FlightCameraRig> View;          // the scene's flight camera rig, found when the component starts
    bool Active = true;                 // control enabled; switched off when the game is over or paused
    float AccelerationSensitivity = 5;  // input gain

    // --- shared game-state flags: one value for the whole program, kept across scene loads
    // The object carrying this aircraft's flight model (this one), taken when the component starts.
    static inline ObjectRef flight;
    // The steering area and the throttle strip, made when the component starts.
    static inline std::shared_ptr<TouchScreenVal1> controllerTouch;
    static inline std::shared_ptr<TouchScreenVal1> sliceTouch;
    // Never changed; touch control passes its negation to the flight model.
    static inline bool SimpleControl = false;
    // Steering scheme, toggled by a button: true = tilt control, false = touch control.
    static inline bool Acceleration = false;
    // Saved copy of the flight model's direct-velocity setting.
    static inline bool directVelBack = false;
    // Hits counted on each ground target ("g3", then "AA1" ... "AA14"): at 1 its first
    // marker is hidden, at 3 to 9 the second.
    static inline int countlifeAA = 0;
    static inline int countlifeAA1 = 0;
    static inline int countlifeAA2 = 0;
    static inline int countlifeAA3 = 0;
    static inline int countlifeAA4 = 0;
    static inline int countlifeAA5 = 0;
    static inline int countlifeAA6 = 0;
    static inline int countlifeAA7 = 0;
    static inline int countlifeAA8 = 0;
    static inline int countlifeAA9 = 0;
    static inline int countlifeAA10 = 0;
    static inline int countlifeAA11 = 0;
    static inline int countlifeAA12 = 0;
    static inline int countlifeAA13 = 0;
    static inline int countlifeAA14 = 0;

    void onStart() override;
    void onFrame() override;

    // Fire buttons: select weapon 0, 1, 2 or 3 and launch it.
    void fire_func();
    void missile_func();
    void fire_func1();
    void missile_func1();
    // Camera button: the rig's next camera.
    void camera_func();
    // Control-mode button: tilt <-> touch, then one control step.
    void controlChange_func();

    // One ground target: its object name, target and markers, and its hit counter.
    struct GroundTarget {
        const char* name;
        ObjectRef PlayerController::*target;
        ObjectRef PlayerController::*life1;
        ObjectRef PlayerController::*life2;
        int* hits;
    };
    static const std::array<GroundTarget, 15>& groundTargets();
    // The hit counter of the ground target named `name`, or null for any other name.
    [[nodiscard]] static int* hitCounter(const std::string& name);
    // One hit on the object named `name`: adds 1 to its target's counter, then
    // applies the marker rule to it at once, so that rounds landing together
    // (a burst in one physics step) still pass through the count of 1.
    static void countHit(Scene& scene, const std::string& name);

private:
    void controlStep();
    void updateMarkers();
    void updateMarkers(const GroundTarget& target);
    void launch(int weapon);
    [[nodiscard]] FlightModel* flightModel() const;
};

}  // namespace hc
