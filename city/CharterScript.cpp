/*
 * Drives a route follower frame by frame from a single look-ahead result, which selects between
 * stepping, queueing and switching itself off; movement itself is left to the inherited step().
 */
#include "city/CharterScript.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/SceneObject.h"

namespace hc {

namespace {

// The wheels of a car are its first four children.
constexpr std::size_t kWheels = 4;

// A null child, or one without a `tyrerotate` component, is skipped, so followers without wheels
// can use this too.
void stopWheels(SceneObject& car) {
    for (std::size_t i = 0; i < kWheels; ++i)
        if (SceneObject* wheel = car.child(i))
            if (Component* spinner = wheel->getByName("tyrerotate")) spinner->setEnabled(false);
}

}  // namespace

void CharterScript::onFrame() {
    hit = lookAhead(kLookAhead);
    if (!hit) {
        step(Return::ToFirst);
        return;
    }
    // An object handle that yields null skips both tests below and counts as an ordinary obstacle:
    // one step.
    SceneObject* ahead = hit->object.get();
    if (ahead && ahead->compareTag("Player")) {
        setEnabled(false);
        stopWheels(object());
    }
    if (ahead && ahead->name() == "carMesh") return;
    step(Return::ToFirst);
}

static const Registration<CharterScript> registration("CharterScript",
                                                      [](ClassBuilder<CharterScript>& c) { describeRouteWalker(c); });

}  // namespace hc
