/*
 * Plays a short camera intro by pairing a coroutine with the per-frame hook. onStart clears the
 * flags and starts Intro; Intro places the rig, raises cameramove, and from then on onFrame flies
 * the rig each frame. Intro ends by handing over after its last wait.
 */
#include "missions/lvlStartlvl2.h"

#include "flow/SceneTraits.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace hc {

namespace {
// Scenes whose first enemy stays hidden at the hand-over.
}  // namespace

void lvlStartlvl2::onStart() {
    // Both flags are static, so a value left by an earlier run would let onFrame fly the rig
    // before jumpRig has placed it.
    cameramove = false;
    particles = false;
    startSequence(Intro(), "Intro");
}

void lvlStartlvl2::onFrame() {
    if (!cameramove) return;
    particles = true;
    flyToHero(cameraCube);
}

Sequence lvlStartlvl2::Intro() {
    co_await wait(0);
    co_await wait(0);
    jumpRig();
    setSpin(false);
    // Raised after jumpRig so the flight starts from the jumped pose; Intro never lowers it, so
    // flying continues through the last wait.
    cameramove = true;
    if (SceneObject* h = hero.get()) h->setActive(true);
    co_await wait(0);
    debugLog("camON");
    co_await wait(time);
    // The trait is negated: a scene that keeps its enemy hidden passes false.
    handOver(!SceneTraits::of(world()).enemyKeptHidden);
}

namespace {
const Registration<lvlStartlvl2> registration("lvlStartlvl2", [](ClassBuilder<lvlStartlvl2>& c) {
    c.field("hero", &lvlStartlvl2::hero);
    c.field("joystick", &lvlStartlvl2::joystick);
    c.field("punchbtn", &lvlStartlvl2::punchbtn);
    c.field("kickbtn", &lvlStartlvl2::kickbtn);
    c.field("cameraCube", &lvlStartlvl2::cameraCube);
    c.field("cameracube2", &lvlStartlvl2::cameracube2);
    c.field("heroCube3", &lvlStartlvl2::heroCube3);
    c.field("mainCamera2", &lvlStartlvl2::mainCamera2);
    c.field("Gangster1", &lvlStartlvl2::Gangster1);
    c.field("InnocentMurga", &lvlStartlvl2::InnocentMurga);
    c.field("innocentmurga2", &lvlStartlvl2::innocentmurga2);
    c.field("fake5", &lvlStartlvl2::fake5);
    c.field("fake6", &lvlStartlvl2::fake6);
    c.field("Enemy1", &lvlStartlvl2::Enemy1);
    c.field("speed", &lvlStartlvl2::speed);
    c.field("time", &lvlStartlvl2::time);
    c.sequence("Intro", &lvlStartlvl2::Intro);
    c.flag("cameramove", &lvlStartlvl2::cameramove);
    c.flag("particles", &lvlStartlvl2::particles);
});
}  // namespace

}  // namespace hc
