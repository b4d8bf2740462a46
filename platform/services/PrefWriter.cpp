/*
 * At frame end, flushes the world's preference store only if changes wait; a failed attempt leaves
 * them for a later frame.
 */
#include "platform/services/PrefWriter.h"

#include "platform/core/World.h"
#include "platform/services/PrefStore.h"

namespace hc {

void PrefWriter::endFrame(World& world) {
    PrefStore& prefs = world.prefs();
    if (prefs.hasPending()) prefs.flushPending();
}

static const ServiceRegistration<PrefWriter> reg(90);

}  // namespace hc
