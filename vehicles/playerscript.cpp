/*
 * Casts four rays from the object each frame and hands each result to strike, which does the whole
 * takedown of an enemy at once except for the red piece. That piece is left to a delayed sequence,
 * which receives it through the lifered member.
 */
#include "vehicles/playerscript.h"

#include "city/CharterScript.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "vehicles/firearea.h"

namespace hc {

namespace {

// Gives an empty reference for a child that is not there, so enemies with fewer pieces need no
// special case later.
ObjectRef childRef(const SceneObject& o, std::size_t i) {
    const SceneObject* c = o.child(i);
    return c ? c->ref() : ObjectRef();
}

}  // namespace

void playerscript::onFrame() {
    const SceneObject& self = object();
    const PhysicsScene& physics = scene().physics();
    const Vec3 at = self.position();
    // The offset is added in world axes and does not turn with the object, while the ray's
    // direction does.
    hit = physics.raycast(at + frontoffSets, self.forward(), kReach);
    strike(hit);
    backhit = physics.raycast(at + backoffSets, -self.forward(), kReach);
    strike(backhit);
    lefthit = physics.raycast(at + leftoffSets, -self.right(), kReach);
    strike(lefthit);
    ritehit = physics.raycast(at + riteoffSets, self.right(), kReach);
    strike(ritehit);
}

// Accepts an empty result, so onFrame can pass on misses unchecked. The rays are handled one after
// another, and two enemies hit in the same frame each count.
void playerscript::strike(const std::optional<RayHit>& h) {
    SceneObject* enemy = h ? h->object.get() : nullptr;
    if (!enemy || !enemy->compareTag("enemy")) return;
    ++firearea::counter;
    // Takes the body out of the way of later rays, which would otherwise strike and count the same
    // enemy again.
    if (BoxCollider* box = enemy->get<BoxCollider>()) box->setEnabled(false);
    if (ClipPlayer* clips = enemy->get<ClipPlayer>()) clips->crossFade("death");
    // The child order is a contract with the content: 0 to 2 are the green pieces, 3 the red one
    // and 4 the round one.
    lifegreen1 = childRef(*enemy, 0);
    lifegreen2 = childRef(*enemy, 1);
    lifegreen3 = childRef(*enemy, 2);
    lifered = childRef(*enemy, 3);
    round = childRef(*enemy, 4);
    if (CharterScript* walker = enemy->get<CharterScript>()) walker->setEnabled(false);
    // The red piece is left out on purpose; the sequence started below hides it, and lifered has
    // to be set by then.
    for (const ObjectRef* piece : {&round, &lifegreen1, &lifegreen2, &lifegreen3})
        if (SceneObject* o = piece->get()) o->setActive(false);
    startSequence(lifereddisable(), "lifereddisable");
}

Sequence playerscript::lifereddisable() {
    const ObjectRef red = lifered;  // this enemy's piece, even if another falls meanwhile
    co_await wait(kRedPieceSeconds);
    // The reference is resolved after the wait, because the enemy may be gone by then.
    if (SceneObject* o = red.get()) o->setActive(false);
}

static const Registration<playerscript> registration("playerscript", [](ClassBuilder<playerscript>& c) {
    c.field("frontoffSets", &playerscript::frontoffSets);
    c.field("backoffSets", &playerscript::backoffSets);
    c.field("leftoffSets", &playerscript::leftoffSets);
    c.field("riteoffSets", &playerscript::riteoffSets);
    c.field("lifegreen1", &playerscript::lifegreen1);
    c.field("lifegreen2", &playerscript::lifegreen2);
    c.field("lifegreen3", &playerscript::lifegreen3);
    c.field("lifered", &playerscript::lifered);
    c.field("round", &playerscript::round);
    c.sequence("lifereddisable", &playerscript::lifereddisable);
});

}  // namespace hc
