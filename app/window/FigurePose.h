#pragma once
// The pose of a person as the window draws him: a head, a torso, two arms and
// two legs, each limb a root joint (shoulder, hip), a middle joint (elbow,
// knee) and an end (hand, foot). Points are in the figure's own axes: origin
// on the ground between his feet, +y up, +z the way he faces, +x his left.
//
// The pose follows what the figure is doing (its animator state or clip,
// named as the content names them) and how fast it moves; the limbs swing
// with the distance walked, so feet do not slide. Pure arithmetic: nothing
// here draws.
#include <optional>
#include <string_view>

#include "platform/core/Math.h"

namespace hc {

enum class FigureAction {
    Idle,
    Walk,
    Run,
    Punch,  // right fist
    LeftPunch,
    Kick,  // right foot
    LeftKick,
    FlyingStrike,  // both fists, diving forward
    Flight,        // in the air: fist ahead, body laid along the flight
    Hit,           // struck: thrown back
    React,         // flinching under attack, guard up
    Death,         // falls on his back and lies there
    FallForward,   // falls on his face and lies there
    Climb,         // hands and feet on a wall
    Jump,          // the push up over a wall's top
    Guard,         // the duel's stance, fists up
    DuelPunch,     // the duel's straight punch
    Brawl,         // an enemy's attack: punches, one fist after the other
    Sit,
};

// The action an animator state stands for ("punch", "attack2", "Flying Mode", ...).
[[nodiscard]] std::optional<FigureAction> actionOfState(std::string_view state);
// The action an animation clip stands for ("walk", "attack2", "dieforward", ...);
// clips and states share some names that mean different things ("attack2").
[[nodiscard]] std::optional<FigureAction> actionOfClip(std::string_view clip);

struct FigureMotion {
    FigureAction action = FigureAction::Idle;
    float time = 0;    // seconds since the action began
    float speed = 0;   // metres per second over the ground
    float stride = 0;  // walk cycles gone (one step of each foot per cycle)
};

struct FigureLimb {
    Vec3 root{0}, joint{0}, end{0};
};

struct FigurePose {
    Vec3 pelvis{0}, neck{0}, head{0};  // the torso runs from pelvis to neck
    Vec3 facing{0, 0, 1};              // the way the chest faces
    FigureLimb leftArm, rightArm, leftLeg, rightLeg;
    float headRadius = 0.13f, limbRadius = 0.07f, torsoWidth = 0.36f, torsoDepth = 0.2f;
};

// The pose of a figure `height` metres tall doing `motion`.
[[nodiscard]] FigurePose poseFigure(const FigureMotion& motion, float height);

// Metres one walk cycle covers at `speed` m/s (longer strides when running).
[[nodiscard]] float strideLength(float speed);

}  // namespace hc
