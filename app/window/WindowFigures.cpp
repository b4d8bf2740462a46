/*
 * Draws a scene object as a posed, dressed person, built from limb segments, balls and boxes in
 * fixed-function OpenGL. A draw call settles the role first, then where the feet stand, what the
 * figure is doing and how its joints lie, and paints the clothes over that pose. Position,
 * smoothed speed and the start of the action last between frames in a track keyed by the object's
 * serial. The clock and frame number must be set before drawing, since speeds and action times are
 * measured against them.
 */
#include "app/window/WindowFigures.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include <glm/gtc/type_ptr.hpp>

#include "app/window/WindowMeshes.h"
#include "city/CitizensController.h"
#include "city/pizaboywalk.h"
#include "city/pizzaboy1.h"
#include "enemies/CompanionController.h"
#include "enemies/EnemyController.h"
#include "enemies/PlayerDetector.h"
#include "enemies/SecondPlayer.h"
#include "hero/HeroAttackController.h"
#include "hero/HeroController.h"
#include "hero/animationsControl.h"
#include "hero/herohealth.h"
#include "platform/animation/Animator.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/core/SceneObject.h"
#include "platform/navigation/NavAgent.h"
#include "platform/physics/CharacterController.h"
#include "vehicles/fireControllerEnemy.h"

namespace hc {

namespace {

constexpr Color kSkin{0.93f, 0.74f, 0.6f, 1};
constexpr Color kDark{0.12f, 0.12f, 0.14f, 1};
constexpr Color kHeroRed{0.85f, 0.1f, 0.12f, 1};
constexpr Color kGold{0.95f, 0.78f, 0.2f, 1};
constexpr Color kJeans{0.22f, 0.28f, 0.5f, 1};
constexpr Color kBrownHair{0.3f, 0.2f, 0.12f, 1};
constexpr Color kNavy{0.1f, 0.14f, 0.35f, 1};
constexpr float kTeleport = 4;  // metres in one look: placed there, not walked

Color scaled(const Color& c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// Seconds a one-shot state plays, as the animators give them, so a state's
// normalized time reads as seconds.
float nominalSeconds(FigureAction a) {
    // A punch at normalized time 0.5 reads as 0.5 x 0.6 = 0.3 s. Actions not named here take 1,
    // which passes their normalized time on unchanged.
    switch (a) {
        case FigureAction::Punch:
        case FigureAction::LeftPunch: return 0.6f;
        case FigureAction::Kick:
        case FigureAction::LeftKick: return 0.7f;
        case FigureAction::FlyingStrike: return 0.8f;
        case FigureAction::Hit: return 0.4f;
        case FigureAction::Death: return 2.f;
        default: return 1.f;
    }
}

bool locomotion(FigureAction a) { return a == FigureAction::Idle || a == FigureAction::Walk || a == FigureAction::Run; }

// What a role wears over its body colour.
struct Look {
    Color top, legs, shoes, hands, hair;
    bool hairOn = true, cape = false, belt = false, mask = false, cap = false, helmet = false, headband = false,
         pizza = false, chefHat = false;
    // One accent colour serves cape, cap, helmet, chef's hat and headband, so two of them on one
    // look share it.
    Color beltColour = kGold, extra = kHeroRed;
    float build = 1;  // shoulders and limbs wider
};

// Starts from a plain outfit in the figure's own colour; what a role's case leaves unset keeps the
// value from the first line or from Look's defaults.
Look lookOf(WindowFigures::Role role, const Color& body) {
    using R = WindowFigures::Role;
    Look l{body, scaled(body, 0.7f), kDark, kSkin, kBrownHair};
    switch (role) {
        case R::Hero:
            l.legs = body;
            l.shoes = l.hands = kHeroRed;
            l.hair = kDark;
            l.cape = l.belt = true;
            break;
        case R::Enemy:
        case R::Dead:
            l.legs = kDark;
            l.hairOn = false;
            l.mask = true;
            break;
        case R::Brute:
            l.legs = kDark;
            l.hairOn = false;
            l.mask = true;
            l.build = 1.3f;
            break;
        case R::Gunner:
            l.legs = scaled(body, 0.75f);
            l.helmet = true;
            l.extra = scaled(body, 0.85f);
            break;
        case R::Duel:
            l.legs = body;
            l.shoes = l.hands = kSkin;
            l.belt = l.headband = true;
            l.beltColour = kDark;
            l.extra = kHeroRed;
            break;
        case R::Police:
            // The figure's colour is kept for the uniform when blue is strictly its strongest
            // channel; a grey of 0.5, 0.5, 0.5 turns navy. Legs and cap derive from the top, so it
            // is set first.
            l.top = body.b > body.r && body.b > body.g ? body : kNavy;
            l.legs = scaled(l.top, 0.6f);
            l.cap = true;
            l.extra = l.top;
            break;
        case R::Citizen: l.legs = kJeans; break;
        case R::PizzaBoy:
            l.legs = kDark;
            l.cap = l.pizza = true;
            l.extra = kHeroRed;
            break;
        case R::Cook:
            l.legs = kDark;
            l.chefHat = true;
            l.extra = Color{0.97f, 0.97f, 0.97f, 1};
            break;
        case R::Ally:
            l.legs = scaled(body, 0.6f);
            l.hands = l.shoes = Color{0.95f, 0.95f, 0.95f, 1};
            l.headband = true;
            l.extra = Color{0.95f, 0.95f, 0.95f, 1};
            break;
        case R::Other: break;
    }
    return l;
}

// The part drawn by `draw`, placed by `m` (figure space) under `base` (view x figure).
class Parts {
public:
    Parts(const WindowMeshes& meshes, const glm::mat4& base, float flash, float opacity)
        : meshes_(meshes), base_(base), flash_(flash), opacity_(opacity) {}

    void colour(const Color& c) const {
        // A full flash moves the colour three quarters of the way to a warm white: a red of 0.12
        // becomes 0.12 + 0.88 x 0.75 = 0.78. The figure's opacity replaces the colour's own alpha.
        const float f = flash_ * 0.75f;
        glColor4f(c.r + (1 - c.r) * f, c.g + (1 - c.g) * f, c.b + (0.9f - c.b) * f, opacity_);
    }
    // Replaces the current matrix instead of multiplying onto it, so no part depends on the one
    // before. The last part's matrix stays loaded after drawing.
    void load(const glm::mat4& m) const { glLoadMatrixf(glm::value_ptr(base_ * m)); }

    // A limb segment from `a` to `b` of radius `r`.
    void segment(const Vec3& a, const Vec3& b, float r, const Color& c) const {
        const Vec3 d = b - a;
        const float len = glm::length(d);
        if (len < 1e-4f) return;
        const Vec3 y = d / len;
        Vec3 x = glm::cross(y, Vec3(0, 0, 1));
        // The cross product with z vanishes for a limb lying along z; crossing with x instead
        // keeps normalize from dividing by zero.
        if (glm::dot(x, x) < 1e-4f) x = glm::cross(y, Vec3(1, 0, 0));
        x = glm::normalize(x);
        // Taken as x cross y, this keeps the frame right-handed, so the mesh isn't mirrored and
        // its faces keep their winding.
        const Vec3 z = glm::cross(x, y);
        glm::mat4 m(1);
        m[0] = glm::vec4(x * r, 0);
        m[1] = glm::vec4(y * (len * 0.5f), 0);
        m[2] = glm::vec4(z * r, 0);
        m[3] = glm::vec4((a + b) * 0.5f, 1);
        colour(c);
        load(m);
        meshes_.limb();
    }
    void ball(const Vec3& at, const Vec3& radii, const Color& c) const {
        colour(c);
        load(glm::scale(glm::translate(glm::mat4(1), at), radii));
        meshes_.ball();
    }
    // A box centred at `at` in the frame (x, y, z) of unit axes, of `size`.
    void box(const Vec3& at, const Vec3& x, const Vec3& y, const Vec3& z, const Vec3& size, const Color& c) const {
        glm::mat4 m(1);
        m[0] = glm::vec4(x * size.x, 0);
        m[1] = glm::vec4(y * size.y, 0);
        m[2] = glm::vec4(z * size.z, 0);
        m[3] = glm::vec4(at, 1);
        colour(c);
        load(m);
        meshes_.box();
    }

private:
    const WindowMeshes& meshes_;
    glm::mat4 base_;
    float flash_;
    float opacity_;
};

}  // namespace

// The first match wins, so the order is the rule: a killed enemy is Dead although its
// EnemyController may still be there.
WindowFigures::Role WindowFigures::roleOf(const SceneObject& o) {
    const std::string_view tag = o.tag();
    if (tag == "Killed") return Role::Dead;
    if (tag == "Player" || o.get<HeroController>() || o.get<HeroAttackController>() || o.get<animationsControl>())
        return Role::Hero;
    if (o.get<PlayerDetector>()) return Role::Duel;
    if (o.get<fireControllerEnemy>()) return Role::Gunner;
    if (tag == "BEnemy") return Role::Brute;
    // Police fight as street enemies do, in their own uniform.
    const std::string_view name = o.name();
    // Leaving off the first letter matches both Police and police. Tested after EnemyController, a
    // policeman who carries that component would be dressed as a street enemy.
    if (tag == "Police" || tag == "police" || name.find("olice") != std::string_view::npos) return Role::Police;
    if (o.get<EnemyController>() || tag == "Enemy" || tag == "enemy") return Role::Enemy;
    if (o.get<pizzaboy1>()) return Role::Cook;
    if (o.get<pizaboywalk>() || name.find("izza") != std::string_view::npos) return Role::PizzaBoy;
    if (tag == "CPlayer" || o.get<CompanionController>() || o.get<SecondPlayer>()) return Role::Ally;
    if (tag == "walkers" || o.get<CitizensController>() || o.get<ClipPlayer>() || o.get<Animator>())
        return Role::Citizen;
    return Role::Other;
}

// Must come before the frame's draws. A clock that has gone back, as after a scene load, shows in
// tracks seen later than now, which prune drops and motionOf resets. The frame number keeps a
// second look in one frame from counting ground twice.
void WindowFigures::beginFrame(double now, std::uint64_t frame) {
    now_ = now;
    frame_ = frame;
}

void WindowFigures::prune() {
    std::erase_if(tracks_, [this](const auto& t) { return !t.second.figure.get() || t.second.seenAt > now_; });
}

FigureMotion WindowFigures::motionOf(const SceneObject& o, const Vec3& feet, Role role) {
    Track& t = tracks_[o.serial()];
    float moved = 0;  // metres covered since the last look (along the ground; up and down too on a wall)
    // What the animator plays, unless it only walks and a clip plays a deed
    // (a figure with both: the duel's hero strikes by clip).
    std::optional<FigureAction> action;
    if (const Animator* anim = o.get<Animator>(); anim && anim->enabled()) action = actionOfState(anim->currentState());
    bool replayed = false;  // the same clip started again
    if (const ClipPlayer* clips = o.get<ClipPlayer>(); clips && clips->enabled() && !clips->currentClip().empty()) {
        const std::optional<FigureAction> clip = actionOfClip(clips->currentClip());
        const bool playing = clips->isPlaying();
        // With the animator on Walk and a punch clip playing, the punch wins; with the animator on
        // Hit, the clip is passed over. When the animator offers no action, the clip names it even
        // after it has stopped.
        if (!action || (locomotion(*action) && playing && clip && !locomotion(*clip))) {
            action = clip;
            // Playing now but stopped at the last look means a new start, so the action's time
            // must restart although the action is the same. The old flag is read before it is
            // overwritten below.
            replayed = playing && !t.clipPlaying && !t.fresh;
        }
        t.clipPlaying = playing;
    }
    const bool climbing = action == FigureAction::Climb;
    // For a new figure or a restarted clock the stored position and times mean nothing, so the
    // track starts over. The clip flag was read just now and is carried across.
    if (t.fresh || t.seenAt > now_) {
        const bool playing = t.clipPlaying;
        t = Track{};
        t.figure = o.ref();
        t.clipPlaying = playing;
        t.fresh = false;
        t.position = feet;
        t.seenAt = now_;
        // With no earlier position to measure from, the first speed is the agent's, or the
        // character controller's when the agent is missing or nearly still.
        Vec3 v(0);
        if (const NavAgent* agent = o.get<NavAgent>()) v = agent->velocity();
        if (const CharacterController* cc = o.get<CharacterController>(); cc && glm::length(v) < 1e-3f)
            v = cc->velocity();
        t.speed = glm::length(Vec3(v.x, climbing ? v.y : 0, v.z));
        t.stride = static_cast<float>(o.serial() % 7) / 7;  // not every figure in step
    } else if (t.frame != frame_) {
        const float dt = static_cast<float>(now_ - t.seenAt);
        Vec3 d = feet - t.position;
        if (!climbing) d.y = 0;
        const float dist = glm::length(d);
        // A jump this long adds no stride, and the position is still stored below, so the distance
        // isn't counted on the next frame either.
        if (dist > kTeleport) {
            t.speed = 0;
        } else if (dt > 1e-4f) {
            moved = dist;
            // Closes part of the gap to the measured speed: a still figure that covers 0.05 m in
            // 1/60 s measures 3 m/s and goes to 0.5. From 0.1 s upward the factor is capped at 1,
            // so the speed cannot overshoot.
            t.speed += (dist / dt - t.speed) * std::min(1.f, dt * 10);
        }
        t.position = feet;
        t.seenAt = now_;
    }
    t.frame = frame_;
    t.stride += moved / strideLength(t.speed);

    // The tests go by rank: death, flight, then a gait chosen by speed. Another recognised deed, a
    // flying strike included, passes through as it is.
    if (role == Role::Dead) {
        action = FigureAction::Death;
    } else if (role == Role::Hero && o.compareTag("Player") && herohealth::lifeEnd) {
        action = FigureAction::Death;
    } else if (role == Role::Hero && o.get<HeroController>() && HeroController::isFlying &&
               action != FigureAction::FlyingStrike) {
        action = FigureAction::Flight;
    } else if (!action || locomotion(*action)) {
        // The feet follow the ground covered, whatever the animator says.
        const bool runState = action == FigureAction::Run;
        // At 2.5 m/s a figure runs if its animator says Run and walks otherwise. Below 0.3 it
        // stands, even in a running state.
        action = t.speed < 0.3f                                ? FigureAction::Idle
                 : t.speed > 3.6f || (runState && t.speed > 2) ? FigureAction::Run
                                                               : FigureAction::Walk;
    }
    if (*action != t.action || replayed) {
        t.action = *action;
        t.actionSince = now_;
    }
    FigureMotion m;
    m.action = *action;
    m.speed = t.speed;
    m.stride = t.stride;
    m.time = static_cast<float>(now_ - t.actionSince);
    // The animator's own clock is used when its state is the action finally chosen. Where a clip,
    // death, flight or the speed rule chose another, the time since that action began stands.
    if (const Animator* anim = o.get<Animator>();
        anim && anim->enabled() && actionOfState(anim->currentState()) == action)
        m.time = anim->normalizedTime() * nominalSeconds(*action);
    if (action == FigureAction::Flight) m.speed = std::max(m.speed, 6.f);  // in the air he is always under way
    return m;
}

void WindowFigures::draw(const SceneObject& object, const glm::mat4& centre, float height, const Color& colour,
                         float flash, const glm::mat4& view, float opacity) {
    const Role role = roleOf(object);
    glm::mat4 feet;
    if (role == Role::Dead) {
        // A body left lying: stood up again on its place, facing where it looked, to fall there.
        Vec3 facing = object.up();
        facing.y = 0;
        if (glm::length(facing) < 1e-3f) facing = Vec3(0, 0, 1);
        facing = glm::normalize(facing);
        const Vec3 s = object.lossyScale();
        feet = glm::mat4(1);
        feet[0] = glm::vec4(glm::normalize(glm::cross(Vec3(0, 1, 0), facing)) * s.x, 0);
        feet[1] = glm::vec4(0, s.y, 0, 0);
        feet[2] = glm::vec4(facing * s.z, 0);
        feet[3] = glm::vec4(object.position(), 1);
    } else {
        // The shift runs along the body's own axes, because the translation applies before
        // `centre` does.
        feet = glm::translate(centre, Vec3(0, -height * 0.5f, 0));
    }
    // Read before the view is applied, so a moving camera doesn't count as walking.
    const FigureMotion motion = motionOf(object, Vec3(feet[3]), role);
    const FigurePose pose = poseFigure(motion, height);
    drawDressed(pose, role, colour, flash, motion.speed > 0.5f, view * feet, opacity);
}

void WindowFigures::drawDressed(const FigurePose& p, Role role, const Color& body, float flash, bool moving,
                                const glm::mat4& base, float opacity) const {
    const Look look = lookOf(role, body);
    const Parts parts(meshes_, base, flash, opacity);
    const float r = p.limbRadius * look.build;

    // The torso's own axes: up along the spine, forward the way the chest faces, x to his left.
    const Vec3 spine = p.neck - p.pelvis;
    const float length = glm::length(spine);
    const Vec3 up = length > 1e-4f ? spine / length : Vec3(0, 1, 0);
    // Takes out the part of the facing that runs along the spine, so the chest stays square to a
    // leaning back.
    Vec3 fwd = p.facing - up * glm::dot(p.facing, up);
    fwd = glm::length(fwd) > 1e-4f ? glm::normalize(fwd) : Vec3(0, 0, 1);
    const Vec3 left = glm::cross(up, fwd);
    const float width = p.torsoWidth * look.build, depth = p.torsoDepth * look.build;

    // Legs, then the hips over them in the legs' colour, the chest, arms and head.
    for (const FigureLimb* leg : {&p.leftLeg, &p.rightLeg}) {
        parts.segment(leg->root, leg->joint, r * 1.3f, look.legs);
        parts.segment(leg->joint, leg->end, r * 1.1f, look.legs);
        const Vec3 shin = glm::normalize(leg->end - leg->joint);
        // Sets the foot at a right angle to the shin, so it tips as the leg swings.
        Vec3 toe = fwd - shin * glm::dot(fwd, shin);
        toe = glm::length(toe) > 1e-4f ? glm::normalize(toe) : fwd;
        // The tiny offset keeps normalize from a zero vector when toe and shin are parallel.
        const Vec3 side = glm::normalize(glm::cross(toe, shin) + Vec3(1e-6f));
        // Centred 0.9 r ahead of the ankle and 3.6 r long, the shoe reaches 0.9 r behind it and
        // 2.7 r in front.
        parts.box(leg->end + toe * (r * 0.9f), side, -shin, toe, Vec3(r * 1.7f, r * 1.1f, r * 3.6f), look.shoes);
    }
    // In spine lengths from the pelvis, the hips span -0.04 to 0.28 and the chest 0.24 to 0.96, so
    // they overlap and leave no gap. The belt, 0.23 to 0.31, lies over the seam and is deeper than
    // both, to show in front.
    parts.box(p.pelvis + up * (length * 0.12f), left, up, fwd, Vec3(width * 0.85f, length * 0.32f, depth), look.legs);
    parts.box(p.pelvis + up * (length * 0.6f), left, up, fwd, Vec3(width, length * 0.72f, depth * 1.05f), look.top);
    if (look.belt)
        parts.box(p.pelvis + up * (length * 0.27f), left, up, fwd, Vec3(width * 0.9f, length * 0.08f, depth * 1.12f),
                  look.beltColour);
    for (const FigureLimb* arm : {&p.leftArm, &p.rightArm}) {
        parts.segment(arm->root, arm->joint, r, look.top);
        parts.segment(arm->joint, arm->end, r * 0.85f, role == Role::Hero ? look.hands : look.top);
        parts.ball(arm->end, Vec3(r * 1.25f), look.hands);
    }
    const float hr = p.headRadius * (look.build > 1 ? 1.1f : 1.f);
    parts.segment(p.neck - up * (hr * 0.3f), p.head, r * 0.8f, kSkin);
    parts.ball(p.head, Vec3(hr * 0.95f, hr * 1.08f, hr), kSkin);
    // Which way he looks, from afar: the eyes, or a mask across them.
    const Vec3 eyes = p.head + fwd * (hr * 0.82f) + up * (hr * 0.18f);
    if (look.mask) parts.box(eyes - fwd * (hr * 0.12f), left, up, fwd, Vec3(hr * 1.85f, hr * 0.42f, hr * 0.6f), kDark);
    else
        for (const float s : {-1.f, 1.f})
            parts.box(eyes + left * (s * hr * 0.36f), left, up, fwd, Vec3(hr * 0.24f, hr * 0.2f, hr * 0.3f), kDark);
    if (look.chefHat)
        parts.box(p.head + up * (hr * 1.25f), left, up, fwd, Vec3(hr * 1.7f, hr * 1.3f, hr * 1.7f), look.extra);
    if (look.hairOn && !look.helmet && !look.cap && !look.chefHat)
        parts.ball(p.head + up * (hr * 0.38f) - fwd * (hr * 0.12f), Vec3(hr * 1.02f, hr * 0.72f, hr * 1.02f),
                   look.hair);
    if (look.helmet) parts.ball(p.head + up * (hr * 0.3f), Vec3(hr * 1.15f, hr * 0.85f, hr * 1.15f), look.extra);
    if (look.cap) {
        parts.box(p.head + up * (hr * 0.75f), left, up, fwd, Vec3(hr * 2.05f, hr * 0.5f, hr * 2.05f), look.extra);
        parts.box(p.head + up * (hr * 0.55f) + fwd * (hr * 1.1f), left, up, fwd, Vec3(hr * 1.6f, hr * 0.12f, hr * 0.9f),
                  scaled(look.extra, 0.6f));
    }
    if (look.headband)
        parts.box(p.head + up * (hr * 0.62f), left, up, fwd, Vec3(hr * 2.05f, hr * 0.26f, hr * 2.05f), look.extra);
    if (look.pizza)
        parts.box(p.pelvis + up * (length * 0.55f) + fwd * (depth * 0.5f + 0.22f * length), left, up, fwd,
                  Vec3(width * 1.1f, 0.06f * length, width * 1.1f), Color{0.85f, 0.7f, 0.45f, 1});
    if (look.cape) {
        // From the shoulders' back down to the knees, streaming back as he moves.
        const Vec3 topL = p.neck + left * (width * 0.5f) - fwd * (depth * 0.55f) - up * (length * 0.05f);
        const Vec3 topR = topL - left * width;
        const Vec3 trail = -fwd * (moving ? 0.28f * length : 0.06f * length) - up * (length * 1.25f);
        // The hem is wider than the shoulders by 0.2 of the width on both sides, 1.4 widths in
        // all.
        const Vec3 bottomL = topL + trail + left * (width * 0.2f), bottomR = topR + trail - left * (width * 0.2f);
        parts.colour(look.extra);
        // The corners are already in figure space, so the identity leaves just the base matrix.
        parts.load(glm::mat4(1));
        // The cape is a single sheet seen from both sides, and culling would hide it from one of
        // them. Culling is on afterwards, whatever it was before.
        glDisable(GL_CULL_FACE);
        glBegin(GL_QUADS);
        // Down cross right points backwards, so the sheet is lit from behind the figure; one
        // normal serves the four corners.
        const Vec3 n = glm::normalize(glm::cross(bottomL - topL, topR - topL));
        glNormal3f(n.x, n.y, n.z);
        for (const Vec3& v : {topL, topR, bottomR, bottomL}) glVertex3f(v.x, v.y, v.z);
        glEnd();
        glEnable(GL_CULL_FACE);
    }
}

}  // namespace hc
