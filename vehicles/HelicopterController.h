#pragma once
// Watches the flyable helicopter (its two joysticks fly it) with four rays
// every frame — ahead, left, right (5 units) and down (1 unit) — and turns
// what they find into a crash, a landing on the pad of scene index 3, or
// nothing; and puts the hero back on foot when he leaves it.
#include <optional>

#include "platform/core/Component.h"
#include "platform/physics/PhysicsScene.h"

namespace hc {

class HelicopterController : public Component {
public:
    static constexpr float kSideReach = 5;  // units of the front, left and right rays
    static constexpr float kDownReach = 1;  // units of the downward ray

    // --- set in content
    ObjectRef player;   // the hero
    ObjectRef raycube;  // origin and orientation of the four rays
    Vec3 frontoffSets{0}, leftoffSets{0}, rightoffSets{0},
        backoffSets{0};                  // ray origins (world axes); back: the downward ray
    TemplateRef blast;                   // explosion effect template
    ObjectRef helicopter;                // the helicopter body
    ObjectRef helicopterdummy;           // the parked helicopter shown after the hero gets out
    ObjectRef helicoptertopersonbtn;     // the leave button (bound to HeliPerson)
    ObjectRef helijoy1, helijoy2;        // the two helicopter joysticks
    ObjectRef personjoy;                 // the hero's on-foot joystick
    ObjectRef destination;               // the helicopter's destination marker object
    ObjectRef pbtn;                      // the pause button
    ObjectRef alljoysticks, allbuttons;  // panels of every joystick and every button
    ObjectRef map;                       // the minimap panel

    // --- last ray results
    std::optional<RayHit> hit, lefthit, righthit, backhit;

    void onFrame() override;
    void HeliPerson();  // bound to the leave-helicopter button

    Sequence levelfailed();
    Sequence LevelComplete();
    Sequence offdest();

    // Whether this helicopter has crashed (its failure sequence started).
    [[nodiscard]] bool crashed() const { return crashed_; }

private:
    void crash();
    void land();
    bool crashed_ = false;
    bool landed_ = false;
};

}  // namespace hc
