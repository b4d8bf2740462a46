#pragma once
// The flight model of an aircraft. Stick, rudder and throttle are the pilot's
// inputs; every physics step the model turns them into an attitude and a
// velocity and flies the object's PhysicsBody (or the bare transform when it
// has none).
//
// Attitude is kept as three angles in degrees: pitch about the aircraft's
// right axis (positive = nose down), heading about the vertical (positive =
// turning right), roll about its forward axis (positive = right wing down).
//   - stick x eases the roll rate towards x × RollSpeed, stick y the pitch
//     rate towards y × PitchSpeed (Ease: how fast, per second);
//   - the rudder turns the heading at once by frame time × value × YawSpeed;
//   - a locked axis (FixedX pitch, FixedZ roll) leans at most LockLimit and
//     comes back to level when its stick is let go; FixedY holds the heading;
//   - simple control banks to turn (TurnSpeed at 90° of bank), keeps pitch and
//     roll within ±80° and never lets the speed fall under MinSpeed;
//   - the throttle v >= 0 moves the speed towards MaxSpeed by the fraction
//     v × 10 × frame time; SpeedDrag takes speed away all the time, so the
//     cruising speed follows the throttle.
// A solid contact (not a projectile) sends "ApplyDamage" (CollisionDamage, the
// other object) to the aircraft.
#include "platform/core/Component.h"

namespace hc {

class FlightModel : public Component {
public:
    // --- tuning (content) ---------------------------------------------------
    float MaxSpeed = 70;         // m/s
    float MinSpeed = 20;         // m/s, the floor while SimpleControl
    float SpeedDrag = 1.5f;      // fraction of the speed lost per second
    float RollSpeed = 20;        // degrees/s of roll rate per unit of stick x
    float PitchSpeed = 15;       // degrees/s of pitch rate per unit of stick y
    float YawSpeed = 20;         // degrees/s of heading per unit of rudder
    float Ease = 4;              // per second: how fast the roll and pitch rates follow the stick
    float TurnSpeed = 60;        // degrees/s of heading at 90° of bank (simple control)
    float LockLimit = 45;        // degrees a locked axis may lean
    float Level = 2;             // per second: how fast a let-go locked axis comes back to level
    float Grip = 3;              // per second: how fast the velocity follows the nose without DirectVelocity
    int CollisionDamage = 1000;  // sent to the aircraft itself on a solid contact
    bool SimpleControl = false;
    bool FixedX = false, FixedY = false, FixedZ = false;  // axis locks: pitch, heading, roll
    bool DirectVelocity = true;  // velocity set straight along the nose (false: pushed towards it)
    float Speed = 0;             // current speed, m/s (content gives the starting speed)

    // --- the last inputs given (read by HUDs and tests) ---------------------
    Vec3 stickInput{0};  // x roll, y pitch (z unused)
    float rudderInput = 0;
    float throttleInput = 0;

    // Stick for roll (x) and pitch (y), kept until the next call.
    void AxisControl(Vec2 stick);
    // Rudder: turns the heading by frame time × value × YawSpeed now.
    void TurnControl(float value);
    // Throttle: with v >= 0 the speed moves towards MaxSpeed by v × 10 × frame time.
    void SpeedUp(float v);

    // Attitude, degrees (see above).
    [[nodiscard]] float pitch() const { return pitch_; }
    [[nodiscard]] float heading() const { return yaw_; }
    [[nodiscard]] float roll() const { return roll_; }
    // Where the aircraft is going, m/s (world).
    [[nodiscard]] Vec3 velocity() const;

    void onStart() override;
    void onPhysicsStep() override;
    void onContactBegin(const Contact& contact) override;

private:
    // Advances an axis by its rate: locked axes lean at most LockLimit and level off without input.
    [[nodiscard]] float advance(float angle, float rate, float input, bool locked, float dt) const;

    float pitch_ = 0, yaw_ = 0, roll_ = 0;
    float pitchRate_ = 0, rollRate_ = 0;
};

}  // namespace hc
