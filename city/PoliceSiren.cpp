/*
 * Starts and stops a siren by the distance between hero and police car, measured anew each frame.
 * `sirenStop` remembers that the siren was started, so staying in range does not restart it;
 * leaving the range clears it for the next approach.
 */
#include "city/PoliceSiren.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/ContentChecks.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace hc {

void PoliceSiren::onFrame() {
    const SceneObject* hero = player.get();
    SoundSource* source = policeCar.get();
    if (!hero || !source) {
        // The flag is not cleared again, so one message is logged per component, even if the other
        // reference goes missing later.
        if (!reported_)
            debugLog("PoliceSiren on \"" + object().path() + "\": " +
                     (!hero ? "player is not set (fix: point it at the hero)"
                            : "policeCar is not set (fix: point it at the car with its SoundSource)"));
        reported_ = true;
        return;
    }
    dist = glm::distance(hero->position(), source->object().position());
    // The limit itself is in range. With distances 60, 50, 30, 51 the siren is stopped, started,
    // left alone, then stopped and armed again. A distance of exactly 0 starts nothing.
    if (dist > 0 && dist <= kRange && !sirenStop) {
        sirenStop = true;
        // Played as the source's own clip, so that stopping the source ends it.
        source->clip = siren;
        source->loop = false;
        source->play();
    } else if (dist > kRange) {
        sirenStop = false;
        source->stop();
    }
}

namespace {

void check(const PoliceSiren& p, std::vector<ContentError>& out) {
    if (p.siren.empty())
        checks::problem(p, out, "siren", "siren is not set (the clip played)",
                        "set \"siren\" to the siren clip's name");
}

}  // namespace

static const Registration<PoliceSiren> registration("PoliceSiren", [](ClassBuilder<PoliceSiren>& c) {
    c.check(&check);
    c.field("player", &PoliceSiren::player, required("the hero"));
    c.field("policeCar", &PoliceSiren::policeCar, required("the police car with the SoundSource the siren plays on"));
    c.field("siren", &PoliceSiren::siren);
    c.field("sirenStop", &PoliceSiren::sirenStop);
    c.field("dist", &PoliceSiren::dist);
});

}  // namespace hc
