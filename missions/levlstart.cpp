/*
 * Runs a camera intro of 30 scaled or unscaled seconds by the sequence's own waits, from a
 * gangster's attack to the hand-over of control. The sequence and the frame update meet in the
 * flag cameramove: once Intro sets it, 15 seconds in, onFrame moves the rig and the clone toward
 * the hero on each frame.
 */
#include "missions/levlstart.h"

#include "platform/animation/ClipPlayer.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Log.h"

namespace hc {

void levlstart::onStart() {
    // The flag is static and outlives the scene, so a replay would otherwise start flying at once.
    cameramove = false;
    startSequence(Intro(), "Intro");
}

void levlstart::onFrame() {
    if (!cameramove) return;
    flyToHero(clone);
    flyToHero(cameraCube);
}

Sequence levlstart::Intro() {
    co_await wait(2);
    if (SceneObject* gangster = Gangster1.get())
        if (ClipPlayer* clips = gangster->get<ClipPlayer>()) {
            // The clip player is enabled before it is asked to fade.
            clips->setEnabled(true);
            clips->crossFade("attack2");
        }
    co_await wait(3);
    setSpin(false);
    setPath(true);
    co_await wait(10);
    // The rig jumps before cameramove is set, so the flight starts from the new pose.
    jumpRig();
    setSpin(false);
    cameramove = true;
    if (SceneObject* h = hero.get()) h->setActive(true);
    co_await wait(10);
    debugLog("camON");
    setSpin(true);
    co_await wait(5);
    handOver(true);
}

namespace {
const Registration<levlstart> registration("levlstart", [](ClassBuilder<levlstart>& c) {
    c.field("hero", &levlstart::hero);
    c.field("joystick", &levlstart::joystick);
    c.field("punchbtn", &levlstart::punchbtn);
    c.field("kickbtn", &levlstart::kickbtn);
    c.field("cameraCube", &levlstart::cameraCube);
    c.field("cameracube2", &levlstart::cameracube2);
    c.field("heroCube3", &levlstart::heroCube3);
    c.field("mainCamera2", &levlstart::mainCamera2);
    c.field("Gangster1", &levlstart::Gangster1);
    c.field("InnocentMurga", &levlstart::InnocentMurga);
    c.field("innocentmurga2", &levlstart::innocentmurga2);
    c.field("fake5", &levlstart::fake5);
    c.field("fake6", &levlstart::fake6);
    c.field("Enemy1", &levlstart::Enemy1);
    c.field("clone", &levlstart::clone);
    c.field("speed", &levlstart::speed);
    c.sequence("Intro", &levlstart::Intro);
    c.flag("cameramove", &levlstart::cameramove);
});
}  // namespace

}  // namespace hc
