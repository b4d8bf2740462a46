/*
 * Runs the firing cycle of the turret classes from two static values per class: the request flag
 * and the frame in which it was taken. A turret's timer raises the flag, the first turret to
 * update takes it, and the others of its class recognise the same frame number and fire too. Each
 * turret that fires starts its own timer again, which keeps the cycle going.
 */
#include "vehicles/chunks.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/ContentChecks.h"
#include "platform/core/World.h"

namespace hc {

template <int N>
void ChunksFamily<N>::onStart() {
    chunkschk = false;
    startSequence(BulletsFake(), "BulletsFake");
}

template <int N>
void ChunksFamily<N>::onFrame() {
    const std::uint64_t frame = world().time().frameCount;
    // The flag is cleared by the first turret that sees it, so the frame number carries the
    // request to the rest: if one takes it in frame 120, the next finds the flag down but 120 ==
    // 120 and fires as well.
    if (chunkschk) {
        chunkschk = false;
        firingFrame_ = frame;
    }
    // firingFrame_ starts at 0, so without the second test frame 0 would look like a request.
    if (firingFrame_ == frame && frame != 0) {
        if (const SceneObject* muzzle = MissilePos.get(); muzzle && !Missile.empty()) {
            SceneObject* copy = world().instantiate(Missile, muzzle->position(), muzzle->rotation());
            bullet = copy ? copy->ref() : ObjectRef();
            if (copy) world().destroy(copy, kMissileSeconds);
        }
        // Outside the muzzle test, so a turret lacking a muzzle or template still keeps the cycle
        // running.
        startSequence(BulletsFake(), "BulletsFake");
    }
    // Decided at compile time per class. A new missile already moves in the frame it is made; at
    // 60 frames a second its 0.1 s allows about 6 units.
    if constexpr (chunksMissileFlies(N)) {
        if (SceneObject* missile = bullet.get(); missile && !missile->destroyed())
            missile->translate({0, 0, kMissileStep}, Space::Self);
    }
}

template <int N>
Sequence ChunksFamily<N>::BulletsFake() {
    co_await wait(chunksRearmSeconds(N));
    chunkschk = true;
}

namespace {

template <int N>
void check(const ChunksFamily<N>& c, std::vector<ContentError>& out) {
    if (c.Missile.empty())
        checks::problem(c, out, "Missile", "Missile is not set (the missile template)",
                        "set \"Missile\" to a template name");
    if (!c.MissilePos.get())
        checks::problem(c, out, "MissilePos", "MissilePos is not set (the muzzle)",
                        "set \"MissilePos\" to the muzzle object");
}

// The same members for every class of the family.
template <int N>
void describe(ClassBuilder<ChunksFamily<N>>& c) {
    c.field("Missile", &ChunksFamily<N>::Missile);
    c.field("MissilePos", &ChunksFamily<N>::MissilePos);
    c.field("bullet", &ChunksFamily<N>::bullet);
    c.sequence("BulletsFake", &ChunksFamily<N>::BulletsFake);
    c.flag("chunkschk", &ChunksFamily<N>::chunkschk);
    c.check(&check<N>);
}

// The number given to describe must be the one in the class's alias, since it selects the member
// pointers being registered.
const Registration<chunks> registration("chunks", describe<0>);
const Registration<chunks1> registration1("chunks1", describe<1>);
const Registration<chunks2> registration2("chunks2", describe<2>);
const Registration<chunks3> registration3("chunks3", describe<3>);
const Registration<chunks4> registration4("chunks4", describe<4>);
const Registration<chunks5> registration5("chunks5", describe<5>);
const Registration<chunks6> registration6("chunks6", describe<6>);
const Registration<chunks7> registration7("chunks7", describe<7>);
const Registration<chunks8> registration8("chunks8", describe<8>);
const Registration<chunks35> registration35("chunks35", describe<35>);
const Registration<chunks36> registration36("chunks36", describe<36>);
const Registration<chunks37> registration37("chunks37", describe<37>);
const Registration<chunks38> registration38("chunks38", describe<38>);
const Registration<chunks39> registration39("chunks39", describe<39>);
const Registration<chunks40> registration40("chunks40", describe<40>);

}  // namespace

}  // namespace hc
