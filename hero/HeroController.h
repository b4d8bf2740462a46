#pragma once
// The hero's controller: counts the enemies killed towards the scene's target and
// completes the mission, drains the hero's health while enemies attack him at close
// range, and runs the hero's action buttons (strikes, eye laser, take-off, camera
// change), his touches (cash, landing) and his strike contacts.
#include <optional>
#include <string>
#include <vector>

#include "flow/flags/HeroControllerFlags.h"
#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/ui/Label.h"

namespace hc {

class HeroController : public Component, public HeroControllerFlags {
public:
    // --- set in content
    Ref<Animator> animator;           // the hero's animator, taken from the hero object at start
    std::vector<ObjectRef> enemies;   // every active object tagged "Enemy", refreshed each frame
    std::vector<ObjectRef> benemies;  // every active object tagged "BEnemy", refreshed each frame
    ObjectRef rightpunch, leftpunch, rightkick,
        leftkick;              // limbs: a capsule collider (strike volume) and a sound source each
    Ref<Label> KilledEnemies;  // shows KilledEnemyCount
    SoundClip punchsound, hitsound, cashcollection;
    ObjectRef btns;             // the on-foot action buttons, children 0-7
    ObjectRef pasuebtn;         // the pause button
    ObjectRef joysticks;        // the joystick group
    ObjectRef cashbar;          // shown while flying
    ObjectRef EyeLasers;        // the laser emitter: a TargetDefiner and two beams (children 0 and 1) with lines
    int cashvalue = 10;         // paid into the saved "myCash" for each cash pick-up collected
    float glidegravity = 1.5f;  // m/s² the joystick driver pulls the hero down with while he flies

    void onStart() override;
    void onFrame() override;
    void onControllerHit(const ControllerHit& hit) override;
    void onContactBegin(const Contact& contact) override;
    void onContactEnd(const Contact& contact) override;

    // A collider of the hero (his own or a limb's) began touching `contact.other`:
    // a strike lands on an enemy while the hero's animator is in an "Action" state.
    void strikeContact(const Contact& contact);
    // A collider of the hero stopped touching `contact.other`.
    void strikeContactEnd(const Contact& contact);

    // --- buttons
    void punchBtn();   // right punch ("punch")
    void punchBtn2();  // left punch ("attack1")
    void kickBtn();    // right kick ("attack2")
    void kickBtn2();   // left kick ("attack4")
    void Fly();        // flying strike ("Fly"), both fists
    void B_Fire();     // eye laser for 1 s
    void Fly_Girl();   // take-off: 10 units straight up into flight
    void CamChange();  // camera cue cycle "f_herostart", "f_herofly"

    // --- timed sequences
    Sequence LevelComplete();  // hides the controls, opens the success dialog 2.01 s later, stops time
    Sequence Laseroff();       // switches the laser off 1 s after it was fired
    Sequence viewchange();     // sends "SetTar2" 2 s after a flying strike

private:
    struct StrikeMove;
    void strike(const StrikeMove& move);
    void closeRange(SceneObject& enemy, SceneObject* camera);
    void deathReaction(SceneObject& enemy);
    void cue(std::string_view message) const;
    void setButtonsForFlight(bool flying);
    [[nodiscard]] Animator* heroAnimator() const;

    bool deadHandled_ = false;   // the hero's part of the death reaction has run
    float footGravity_ = 9.81f;  // the joystick driver's gravity before take-off
};

}  // namespace hc
