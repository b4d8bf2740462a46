#pragma once
// The level director of a story mission, on the object tagged "MainCamera"
// beside GameDialogs, TimeController and the EnemySpawner. When the scene starts
// it puts the mission state back to a clean start, hides the playing HUD and
// plays the opening of this scene index; the opening ends by showing the
// mission card, whose play button (Btn_Play) hands the scene to the player.
// It also owns the two failure cutscenes, started by name from scene content.
#include <string_view>

#include "missions/OpeningScript.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace hc {

class lvlStart : public Component {
public:
    ObjectRef hero;        // shown when play starts
    ObjectRef buttons;     // the action buttons panel ("mybtns")
    ObjectRef joyssticks;  // the joystick panel ("myjoysticks")
    ObjectRef MD;          // the mission card: brief and play button
    ObjectRef timebg;      // background of the timer text
    ObjectRef target;      // the objective indicator
    ObjectRef lifebg;      // the hero's health bar background
    ObjectRef pause;       // the pause button
    ObjectRef map;         // the minimap holder; its first child carries the MapCanvasController

    ObjectRef enemyFake;         // first failure cutscene: children 0 and 1 are animated characters
    TemplateRef blastparticles;  // second failure cutscene: the explosion copied at newposition
    ObjectRef newposition, newposition2;

    // Actors, effects and sounds of the opening.
    ObjectRef enemy1, enemy2, enemy3, enemy4, citizen, citizen2, dust, flameBallKY;
    SoundClip hitsound, punchsound, gunsound, shipsound, flamesound, explodesound;

    void onStart() override;

    // The mission card's play button: spawner, HUD, controls, minimap and timer on.
    void Btn_Play();

    // The failure cutscenes; both end in the failure dialog with time stopped.
    Sequence LevelFailed();
    Sequence LevelFailed2();

    // The openings, one per mission scene (lvlstart0013 serves three).
    Sequence lvlstart001();
    Sequence lvlstart002();
    Sequence lvlstart003();
    Sequence lvlstart004();
    Sequence lvlstart005();
    Sequence lvlstart006();
    Sequence lvlstart007();
    Sequence lvlstart008();
    Sequence lvlstart009();
    Sequence lvlstart0010();
    Sequence lvlstart0011();
    Sequence lvlstart0012();
    Sequence lvlstart0013();

    [[nodiscard]] const ObjectRef& actor(opening::Actor a) const;
    [[nodiscard]] const SoundClip& sound(opening::Sound s) const;

private:
    Sequence play(const opening::Script& script);
    void perform(const opening::Script& script, const opening::Action& action);
    void handOver(const opening::Script& script);
    // Enables or disables the five minimap parts under `map`.
    void setMinimap(bool on);
    void hideControls();
    void failed();
};

}  // namespace hc
