#pragma once
// Frames the close fight and the flight for the drawn camera. It sits beside
// CameraPullIn on the drawn camera, a child of the follow camera, and decides
// where that camera stands before the pull-in keeps it out of walls:
// - on its place on the rig, as content set it, while the hero walks;
// - in the fight view while the hero fights an opponent (a figure tagged
//   "Enemy" or "BEnemy", or a beaten duel fighter tagged "Done" falling)
//   within arm's reach in front of him: one he strikes at, or one squaring up
//   to him (facing him, standing or closing in) for a moment; a figure merely walking past in front
//   brings no swing. The view stays on while the opponent stays a little
//   farther in reach, and a moment longer, so a step back does not flicker it.
//   It stands beside the line between the two (on the side where
//   fewer other figures stand in the way), a little behind the hero and above
//   them, looking at the middle of the pair, so the player
//   sees the opponent's whole body, his strikes and the blows landing instead
//   of the hero's back;
// - in the flight view while the hero flies high above the ground: higher and
//   turned further down, so the ground under and just ahead of him and anyone
//   standing beside his way stay in view.
// The views come and go smoothly; the follow camera itself moves as its own
// rules say, whatever this does. Only a followed figure tagged "Player" (the
// hero, not a vehicle) is framed so.
#include <string>

#include "platform/core/Component.h"

namespace hc {

class ActionView : public Component {
public:
    float fightReach = 2.5f;  // m: an opponent this near the hero (on the ground) brings the fight view
    float fightCone = 75;     // degrees either side of the hero's facing an opponent counts in
    float fightSide = 3;      // m beside the line from the hero to the opponent
    float fightBack = 1;      // m behind the hero along that line
    float fightUp = 2;        // m above the followed point
    float flightFrom = 1.5f;  // m above the ground where the flight view begins
    float flightFull = 6;     // m above the ground where it is whole
    float flightBack = 5;     // m behind the followed point
    float flightUp = 6.5f;    // m above it
    float flightPitch = 46;   // degrees the camera looks down in flight
    float blendSpeed = 2.5f;  // per second: how fast a view comes and goes

    void onStart() override;

    // Places the drawn camera for this frame; `followed` is what the follow
    // camera follows (null: back on the rig as content set it).
    void place(const SceneObject* followed);

    // How far the fight and the flight views are in (0 out, 1 whole).
    [[nodiscard]] float fight() const { return fight_; }
    [[nodiscard]] float flight() const { return flight_; }

private:
    // The nearest opponent in reach in front of `hero`, or null. Before the
    // fight view is on, only one facing the hero counts unless he `strikes`.
    [[nodiscard]] const SceneObject* opponent(const SceneObject& hero, bool strikes) const;
    // The side of the line from the hero to `foe` the fight view takes: the
    // one with fewer figures between the camera and the pair, `liked` when even.
    [[nodiscard]] float clearerSide(const SceneObject& hero, const SceneObject& foe, const Vec3& way,
                                    const Vec3& middle, float liked) const;
    // The hero's height above what he stands or flies over (a large value when nothing is under him).
    [[nodiscard]] float heightAboveGround(const SceneObject& hero) const;

    Vec3 restPosition_{0};
    Quat restRotation_{1, 0, 0, 0};
    float fight_ = 0, flight_ = 0;
    Vec3 line_{0, 0, 1};                     // the way from the hero to the opponent, level and smoothed
    Vec3 aim_{0};                            // the middle of the pair, smoothed
    float side_ = 1;                         // which side of the line the camera takes (1 right, -1 left)
    float squaredFor_ = 0;                   // s an opponent has stood in reach facing the hero
    const SceneObject* lastNear_ = nullptr;  // that opponent last frame (only compared, never used)
    Vec3 lastNearAt_{0};                     // where he stood from the hero then
    float sinceFight_ = 0;                   // s since an opponent was last fought in reach
};

}  // namespace hc
