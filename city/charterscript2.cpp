/*
 * Casts the look-ahead ray before moving and lets its result choose between a route step in
 * Return::Backwards mode and switching off the whole object. Because the ray comes first, a walker
 * that sees "boxend" takes no step in that frame.
 */
#include "city/charterscript2.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/SceneObject.h"

namespace hc {

void charterscript2::onStart() {
    RouteWalker::onStart();
    lifeBarChecker = false;
    timeSpawn = 0;
}

void charterscript2::onFrame() {
    hit = lookAhead(kLookAhead);
    if (!hit) {
        step(Return::Backwards);
        return;
    }
    // A hit whose object is null counts as an ordinary obstacle, and the walker steps on.
    if (SceneObject* ahead = hit->object.get(); ahead && ahead->name() == "boxend") {
        object().setActive(false);
        return;
    }
    step(Return::Backwards);
    lifeBarChecker = false;
}

static const Registration<charterscript2> registration("charterscript2", [](ClassBuilder<charterscript2>& c) {
    describeRouteWalker(c);
    c.flag("lifeBarChecker", &charterscript2::lifeBarChecker);
    c.flag("timeSpawn", &charterscript2::timeSpawn);
});

}  // namespace hc
