/*
 * Turns the hero's health into the shared HealthController::lifecounter on each frame, reading the
 * herohealth beside it and doing nothing when there is none.
 */
#include "hero/LifeMarkersFeed.h"

#include <algorithm>
#include <cmath>

#include "hero/HealthController.h"
#include "hero/herohealth.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/ContentChecks.h"

namespace hc {

namespace {

constexpr int kMarkers = 7;
constexpr int kDead = HealthController::kStep * kMarkers;  // the counter that fails the level

}  // namespace

int LifeMarkersFeed::counterFor(float lifecount) {
    // The negated test also catches NaN, which a plain "below 0" test would let through to the
    // integer conversion.
    if (!(lifecount >= 0)) return kDead;  // below 0 (or not a number): the health is used up
    const float lost = std::clamp(1.0f - lifecount, 0.0f, 1.0f);
    // Half health gives 0.5 * 105 = 52.5, so 52. Health of exactly 0 would give 105, and the cap
    // holds it at 104 because the hero still lives.
    return std::min(kDead - 1, static_cast<int>(std::floor(lost * kDead)));
}

void LifeMarkersFeed::onFrame() {
    const herohealth* health = get<herohealth>();
    if (!health) return;
    // Taking the larger value keeps used markers used when health rises again.
    HealthController::lifecounter = std::max(HealthController::lifecounter, counterFor(health->lifecount));
}

namespace {

void checkFeed(const LifeMarkersFeed& f, std::vector<ContentError>& out) {
    using namespace checks;
    if (!f.object().getByName("herohealth"))
        problem(f, out, "", "no herohealth beside the feed (the health it shows)",
                "add herohealth to " + f.object().path());
    if (!f.object().getByName("HealthController"))
        problem(f, out, "", "no HealthController beside the feed (the display it feeds)",
                "add HealthController to " + f.object().path());
}

const Registration<LifeMarkersFeed> registration("LifeMarkersFeed",
                                                 [](ClassBuilder<LifeMarkersFeed>& c) { c.check(&checkFeed); });

}  // namespace
}  // namespace hc
