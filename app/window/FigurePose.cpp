/*
 * Computes where the joints of a human figure are for a given action, time, speed and stride. A
 * state or clip name is first mapped to an action; frameOf turns the action into limb angles and
 * body settings, and poseFigure builds the joints from them. It works at a fixed height of 1.8 m,
 * leans the body as one piece, scales it to the wanted height and last sets grounded poses back on
 * their lower foot. No state is kept between calls, so the same motion gives the same pose.
 */
#include "app/window/FigurePose.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace hc {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kHeight = 1.8f;  // the proportions below are a figure of this height

// Body proportions, metres.
constexpr float kShoulderY = 1.45f, kShoulderX = 0.2f, kUpperArm = 0.3f, kForearm = 0.3f;
// Thigh, shin and foot add up to the hip height (0.45 + 0.45 + 0.05 = 0.95), so a figure on
// straight legs needs no lowering. Change one and the others must follow.
constexpr float kHipY = 0.95f, kHipX = 0.1f, kThigh = 0.45f, kShin = 0.45f, kFoot = 0.05f;
constexpr float kNeckY = 1.5f, kHeadY = 1.66f;

float clamp01(float t) { return std::clamp(t, 0.f, 1.f); }
// Smooth step from 0 to 1 with no speed at either end; input outside 0..1 is clamped, so a
// finished motion holds its last value.
float ease(float t) {
    t = clamp01(t);
    return t * t * (3 - 2 * t);
}
// A blow's reach: out in `out` seconds, back by `total`.
float strike(float t, float out, float total) {
    // Peaks at exactly 1 when t equals `out`, and stays at 0 once t passes `total`. With out 0.15
    // and total 0.6, t = 0.375 is halfway back and gives 0.5. The floor of 1e-3 avoids dividing by
    // zero when both times are equal.
    if (t < out) return ease(t / out);
    return 1 - ease((t - out) / std::max(1e-3f, total - out));
}

// A limb's direction, hanging straight down when both angles are 0: `swing`
// turns it forward (radians), `spread` out to the figure's side `side`
// (+1 left, -1 right).
Vec3 along(float swing, float spread, float side) {
    // The result has length 1 whatever the angles, so limbs keep their length. A swing of pi/2
    // points straight ahead and a swing of pi straight up.
    return {side * std::sin(spread), -std::cos(spread) * std::cos(swing), std::cos(spread) * std::sin(swing)};
}

// Radians. Brace initialisers below rely on the order swing, spread, bend.
struct Angles {
    float swing = 0, spread = 0, bend = 0;  // bend: the lower part turns further (forward for arms, back for legs)
};

FigureLimb arm(const Vec3& shoulder, float side, const Angles& a) {
    FigureLimb l;
    l.root = shoulder;
    l.joint = shoulder + along(a.swing, a.spread, side) * kUpperArm;
    l.end = l.joint + along(a.swing + a.bend, a.spread, side) * kForearm;
    return l;
}

FigureLimb leg(const Vec3& hip, float side, const Angles& a) {
    FigureLimb l;
    l.root = hip;
    l.joint = hip + along(a.swing, a.spread, side) * kThigh;
    l.end = l.joint + along(a.swing - a.bend, a.spread, side) * kShin;
    return l;
}

// How far below the hip a leg of these angles reaches.
float reach(const Angles& a) {
    // Must mirror the vertical part of leg(), since the pelvis height of grounded poses is taken
    // from it. Straight legs give 0.9.
    return std::cos(a.spread) * (std::cos(a.swing) * kThigh + std::cos(a.swing - a.bend) * kShin);
}

// The angles of one frame of a pose, before the whole body is turned.
struct Frame {
    // These defaults are a relaxed stand on straight legs; an action in frameOf overrides only
    // what differs.
    Angles leftArm{0.05f, 0.1f, 0.15f}, rightArm{0.05f, 0.1f, 0.15f};
    Angles leftLeg, rightLeg;
    bool grounded = true;  // the pelvis sinks until the lower foot is on the ground
    float pelvisY = kHipY;
    float lift = 0;              // metres up after the turn
    float pitch = 0;             // forward lean (radians, back when negative)
    bool pivotAtPelvis = false;  // turns about the pelvis (in the air), else about the feet
    float breath = 0;            // the neck's rise
    float headBack = 0;          // the head thrown back, metres
};

// The forearm's angle is swing plus bend, here 2.9, so the fists point almost straight up.
constexpr Angles kGuard{1.0f, 0.25f, 1.9f};
constexpr Angles kStanceFront{0.2f, 0.05f, 0.15f}, kStanceBack{-0.15f, 0.05f, 0.15f};

void punchWith(Frame& f, bool right, float e) {
    // At e = 0 this equals kGuard, so a blow starts from and returns to the guard without a jump.
    // At e = 1 the arm is straight and level (1.57) and its spread of -0.12 brings the fist
    // towards the midline. The foot opposite the fist stands in front.
    Angles fist{1.0f + 0.57f * e, 0.25f * (1 - e) - 0.12f * e, 1.9f * (1 - e)};
    (right ? f.rightArm : f.leftArm) = fist;
    (right ? f.leftArm : f.rightArm) = kGuard;
    (right ? f.leftLeg : f.rightLeg) = kStanceFront;
    (right ? f.rightLeg : f.leftLeg) = kStanceBack;
    f.pitch = 0.08f * e;
}

void kickWith(Frame& f, bool right, float e) {
    // The knee folds on the way and is straight at both ends: 4.8 * e * (1 - e) is 0 at e = 0 and
    // e = 1 and reaches 1.2 at e = 0.5. The body leans back as the leg rises.
    const Angles kick{1.45f * e, 0.05f, std::min(1.2f, 4.8f * e * (1 - e))};
    (right ? f.rightLeg : f.leftLeg) = kick;
    (right ? f.leftLeg : f.rightLeg) = Angles{-0.05f, 0.05f, 0.2f};
    f.leftArm = f.rightArm = kGuard;
    f.pitch = -0.25f * e;
}

Frame frameOf(const FigureMotion& m) {
    Frame f;
    // A negative time counts as the start of the action.
    const float t = std::max(0.f, m.time);
    switch (m.action) {
        case FigureAction::Idle: f.breath = 0.008f * std::sin(t * 2.2f); break;
        case FigureAction::Walk:
        case FigureAction::Run: {
            const bool run = m.action == FigureAction::Run;
            const float p = 2 * kPi * m.stride;
            // The swing reaches full size at 1.8 m/s walking or 5 m/s running, and never drops
            // below 30 percent, so slow steps still show.
            const float amp = (run ? 0.8f : 0.5f) * std::clamp(m.speed / (run ? 5.f : 1.8f), 0.3f, 1.f);
            const float knee = run ? 1.4f : 0.6f, elbow = run ? 1.4f : 0.25f;
            const float s = std::sin(p), c = std::cos(p);
            // At stride 0.25 the sine is 1: the left leg is fully forward and the right fully
            // back. The cosine is positive while the left leg travels forward, so each knee bends
            // only as its foot is brought through. Each arm swings against the leg on its side.
            f.leftLeg = {amp * s, 0.03f, knee * std::max(0.f, c) + 0.05f};
            f.rightLeg = {-amp * s, 0.03f, knee * std::max(0.f, -c) + 0.05f};
            f.leftArm = {-0.8f * amp * s, 0.12f, elbow};
            f.rightArm = {0.8f * amp * s, 0.12f, elbow};
            f.pitch = run ? 0.22f : 0.04f;
            break;
        }
        case FigureAction::Punch: punchWith(f, true, strike(t, 0.15f, 0.6f)); break;
        case FigureAction::LeftPunch: punchWith(f, false, strike(t, 0.15f, 0.6f)); break;
        case FigureAction::DuelPunch: punchWith(f, true, strike(t, 0.2f, 0.8f)); break;
        case FigureAction::Brawl: {
            // One fist after the other, a blow each 0.6 s.
            const float cycle = std::fmod(t, 1.2f);
            // At t = 0.7 the cycle has passed 0.6, so the left fist is 0.1 s into its blow. The
            // stance changes sides with the fist.
            punchWith(f, cycle < 0.6f, strike(std::fmod(t, 0.6f), 0.15f, 0.6f));
            break;
        }
        case FigureAction::Kick: kickWith(f, true, strike(t, 0.25f, 0.7f)); break;
        case FigureAction::LeftKick: kickWith(f, false, strike(t, 0.25f, 0.7f)); break;
        case FigureAction::FlyingStrike: {
            const float e = strike(t, 0.3f, 0.8f);
            f.grounded = false;
            f.pivotAtPelvis = true;
            f.pitch = 1.25f * e;
            f.lift = 0.35f * e;
            // At full reach the arms lie along the body's own upward axis (3.1 is nearly pi), and
            // the lean of 1.25 is what points them ahead.
            f.leftArm = f.rightArm = Angles{0.9f + 2.2f * e, 0.15f * (1 - e), 1.9f * (1 - e)};
            f.leftLeg = Angles{-0.15f * e, 0.06f, 0.3f};
            f.rightLeg = Angles{-0.15f * e, 0.06f, 0.1f};
            break;
        }
        case FigureAction::Flight: {
            const float fast = clamp01(m.speed / 8);
            f.grounded = false;
            f.pivotAtPelvis = true;
            // Leans from 0.3 when hovering to 1.35, almost level, at 8 m/s and above. The right
            // arm stays in line with the body, so it points along the flight.
            f.pitch = 0.3f + 1.05f * fast;
            f.rightArm = Angles{kPi - 0.05f, 0.05f, 0};
            f.leftArm = Angles{0.15f + 0.2f * (1 - fast), 0.15f, 0.2f};
            f.leftLeg = Angles{-0.1f * fast, 0.04f, 0.35f + 0.05f * std::sin(t * 3)};
            f.rightLeg = Angles{-0.1f * fast, 0.04f, 0.08f};
            break;
        }
        case FigureAction::Hit: {
            // Half a sine wave: strongest at 0.2 s and gone from 0.4 s on. The pose stays
            // grounded, so the feet hold while the body tips back.
            const float r = std::sin(kPi * clamp01(t / 0.4f));
            f.pitch = -0.35f * r;
            f.headBack = 0.06f * r;
            f.leftArm = f.rightArm = Angles{0.7f * r + 0.05f, 0.1f + 0.6f * r, 0.6f};
            f.leftLeg = Angles{0.25f * r, 0.05f, 0.2f * r};
            break;
        }
        case FigureAction::React: {
            // Swings between 0 and 1 about twice a second for as long as the action lasts.
            const float shake = 0.5f + 0.5f * std::sin(t * 12);
            f.leftArm = f.rightArm = Angles{1.15f, 0.2f, 2.0f};
            f.pitch = -0.1f * shake;
            f.headBack = 0.03f * shake;
            f.leftLeg = kStanceBack;
            f.rightLeg = kStanceFront;
            break;
        }
        case FigureAction::Death:
        case FigureAction::FallForward: {
            // The fall ends at 0.9 s and the pose then holds. The body turns a quarter circle
            // about the feet, and the lift of 0.12 leaves its axis just over half the torso's
            // depth (0.1) above the ground.
            const float down = ease(t / 0.9f);
            const bool back = m.action == FigureAction::Death;
            f.grounded = false;
            f.pitch = (back ? -1 : 1) * kPi * 0.5f * down;
            f.lift = 0.12f * down;
            f.leftArm = f.rightArm = Angles{back ? 0.4f * down : -0.3f * down, 0.1f + 1.1f * down, 0.3f};
            f.leftLeg = Angles{0, 0.05f + 0.12f * down, 0.25f * down};
            f.rightLeg = Angles{0, 0.05f + 0.06f * down, 0.05f};
            break;
        }
        case FigureAction::Climb: {
            // Only stride moves the climber, so he stops when it does. At stride 0.25 the left
            // hand is at its highest and the right at its lowest, while the right thigh is raised:
            // opposite hand and foot go together.
            const float c = 2 * kPi * m.stride;
            f.grounded = false;
            f.pitch = 0.08f;
            f.leftArm = Angles{kPi - 0.35f + 0.35f * std::sin(c), 0.22f, 0.3f + 0.3f * std::cos(c)};
            f.rightArm = Angles{kPi - 0.35f - 0.35f * std::sin(c), 0.22f, 0.3f - 0.3f * std::cos(c)};
            f.leftLeg = Angles{0.45f - 0.4f * std::sin(c), 0.12f, 1.1f};
            f.rightLeg = Angles{0.45f + 0.4f * std::sin(c), 0.12f, 1.1f};
            break;
        }
        case FigureAction::Jump: {
            const float e = strike(t, 0.25f, 0.5f);
            f.leftArm = f.rightArm = Angles{0.5f + 2.3f * e, 0.2f, 0.3f};
            // Starts in a crouch and straightens by 0.25 s. At t = 0 the bent legs reach about
            // 0.71, which puts the pelvis near 0.76 instead of 0.95.
            f.leftLeg = f.rightLeg = Angles{0.7f * (1 - e), 0.06f, 1.3f * (1 - e)};
            f.lift = 0.25f * e;
            break;
        }
        case FigureAction::Guard: {
            f.leftArm = f.rightArm = kGuard;
            f.leftLeg = kStanceFront;
            f.rightLeg = kStanceBack;
            // Deeper knees than the punching stance, which also lowers the pelvis because the pose
            // is grounded.
            f.leftLeg.bend = f.rightLeg.bend = 0.3f;
            f.breath = 0.015f * std::sin(t * 6);
            break;
        }
        case FigureAction::Sit:
            // The pelvis height is set by hand and must not be worked out from the legs. Thighs
            // are nearly level and the shins hang straight down (1.5 - 1.5 = 0), leaving the feet
            // about 0.02 above the ground.
            f.grounded = false;
            f.pelvisY = 0.5f;
            f.leftLeg = f.rightLeg = Angles{1.5f, 0.08f, 1.5f};
            f.leftArm = f.rightArm = Angles{0.4f, 0.12f, 0.9f};
            break;
    }
    return f;
}

}  // namespace

std::optional<FigureAction> actionOfState(std::string_view state) {
    using A = FigureAction;
    // Names match exactly, case included, and an unknown name gives nullopt for the caller to
    // handle. Keep this table apart from kClips: "attack1" is a left punch here and a duel punch
    // there.
    static constexpr std::pair<std::string_view, A> kStates[] = {
        {"idle", A::Idle},        {"walk", A::Walk},         {"run", A::Run},      {"Flying Mode", A::Flight},
        {"punch", A::Punch},      {"attack1", A::LeftPunch}, {"attack2", A::Kick}, {"attack4", A::LeftKick},
        {"Fly", A::FlyingStrike}, {"react", A::React},       {"death", A::Death},  {"attack", A::Brawl},
        {"hit", A::Hit},
    };
    for (const auto& [name, action] : kStates)
        if (name == state) return action;
    return std::nullopt;
}

std::optional<FigureAction> actionOfClip(std::string_view clip) {
    using A = FigureAction;
    // Several clips share one action, such as "idle", "idlebaba" and "eat".
    static constexpr std::pair<std::string_view, A> kClips[] = {
        {"idle", A::Idle},         {"idlebaba", A::Idle},  {"eat", A::Idle},
        {"walk", A::Walk},         {"run", A::Run},        {"punch", A::Punch},
        {"kick", A::Kick},         {"attack", A::Brawl},   {"attack1", A::DuelPunch},
        {"attack2", A::DuelPunch}, {"idle2", A::Guard},    {"hit", A::Hit},
        {"react", A::React},       {"death", A::Death},    {"dieforward", A::FallForward},
        {"climbstop", A::Climb},   {"jumpStand", A::Jump}, {"sit", A::Sit},
        {"flying", A::Flight},
    };
    for (const auto& [name, action] : kClips)
        if (name == clip) return action;
    return std::nullopt;
}

// Never below 1.1, even at rest, so a distance can be divided by it. At 2 m/s it gives 1.6, and
// the cap of 3.2 is reached at 8.4 m/s.
float strideLength(float speed) { return std::clamp(1.1f + 0.25f * speed, 1.1f, 3.2f); }

FigurePose poseFigure(const FigureMotion& motion, float height) {
    Frame f = frameOf(motion);
    // The leg that reaches further down carries the body, so the larger reach decides and the
    // other foot hangs above the ground.
    if (f.grounded) f.pelvisY = kFoot + std::max(reach(f.leftLeg), reach(f.rightLeg));  // before the lean
    const float drop = f.pelvisY - kHipY;  // the whole upper body follows the pelvis
    const Vec3 pelvis(0, f.pelvisY, 0);
    const Vec3 neck(0, kNeckY + drop + f.breath, 0);
    const Vec3 head(0, kHeadY + drop + f.breath, 0.01f - f.headBack);
    const Vec3 leftShoulder(kShoulderX, kShoulderY + drop + f.breath, 0);
    const Vec3 rightShoulder(-kShoulderX, kShoulderY + drop + f.breath, 0);
    const Vec3 leftHip(kHipX, f.pelvisY, 0), rightHip(-kHipX, f.pelvisY, 0);

    // The whole body turned forward (or back) about the feet or the pelvis, then lifted.
    const Vec3 pivot = f.pivotAtPelvis ? pelvis : Vec3(0);
    // Read from right to left: the pivot moves to the origin, the body turns about the x axis,
    // then it moves back and rises by the lift. A positive pitch carries the head towards +z.
    const glm::mat4 turn = glm::translate(glm::mat4(1), pivot + Vec3(0, f.lift, 0)) *
                           glm::rotate(glm::mat4(1), f.pitch, Vec3(1, 0, 0)) * glm::translate(glm::mat4(1), -pivot);
    const float k = height / kHeight;
    // Scaling comes after the turn and is taken about the ground origin, so the figure grows
    // upwards from between its feet.
    auto place = [&](const Vec3& p) { return Vec3(turn * glm::vec4(p, 1)) * k; };
    auto placeLimb = [&](const FigureLimb& l) { return FigureLimb{place(l.root), place(l.joint), place(l.end)}; };

    FigurePose pose;
    pose.pelvis = place(pelvis);
    pose.neck = place(neck);
    pose.head = place(head);
    // The zero fourth component leaves out the translation, and no scale is applied, so this stays
    // a unit direction.
    pose.facing = Vec3(turn * glm::vec4(0, 0, 1, 0));
    pose.leftArm = placeLimb(arm(leftShoulder, 1, f.leftArm));
    pose.rightArm = placeLimb(arm(rightShoulder, -1, f.rightArm));
    pose.leftLeg = placeLimb(leg(leftHip, 1, f.leftLeg));
    pose.rightLeg = placeLimb(leg(rightHip, -1, f.rightLeg));
    // A forward lean lowers a foot ahead of the origin and raises one behind it, so the pelvis
    // height worked out earlier no longer fits. Moving each point by the same amount keeps the
    // limb lengths. Airborne, lying, climbing and sitting poses skip this.
    if (f.grounded) {
        // Standing on the lower foot, whatever the lean did to the feet.
        const float shift = kFoot * k - std::min(pose.leftLeg.end.y, pose.rightLeg.end.y);
        for (Vec3* p : {&pose.pelvis, &pose.neck, &pose.head}) p->y += shift;
        for (FigureLimb* l : {&pose.leftArm, &pose.rightArm, &pose.leftLeg, &pose.rightLeg})
            for (Vec3* p : {&l->root, &l->joint, &l->end}) p->y += shift;
    }
    // The default sizes belong to the 1.8 m figure and need the same scale as the joints.
    pose.headRadius *= k;
    pose.limbRadius *= k;
    pose.torsoWidth *= k;
    pose.torsoDepth *= k;
    return pose;
}

}  // namespace hc
