/*
 * Turns the character controller's touches into saved cash and a briefly shown reward text. A
 * touch is matched by object name against a fixed table; a match shows the text, pays, and starts
 * the routine named in the same row, which hides the text later. Routines are started by name, so
 * the table, the methods and the sequence registrations have to agree.
 */
#include "city/stopthings.h"

#include <climits>
#include <string_view>

#include "platform/core/ClassRegistry.h"
#include "platform/core/ContentChecks.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/CharacterController.h"
#include "platform/services/PrefStore.h"

namespace hc {

namespace {

// One paying object name and the sequence its touch starts. The views point at string literals,
// which live as long as the program.
struct PaidName {
    std::string_view collider;
    std::string_view routine;
};
// Names are compared exactly: "Yellow2" or "yellow" pays nothing.
constexpr PaidName kPaid[] = {
    {"Yellow", "YellowAgain"}, {"Hummer", "HummerAgain"}, {"Red", "RedCarAgain"},
    {"Bus", "BusAgain"},       {"Racer", "RacerCar"},
};

}  // namespace

void stopthings::onControllerHit(const ControllerHit& hit) {
    const SceneObject* other = hit.other.get();
    if (!other) return;
    for (const PaidName& p : kPaid) {
        if (other->name() != p.collider) continue;
        // A missing text is logged but holds up neither the payment nor the routine below.
        if (WorldText* text = cashincrement.get()) text->object().setActive(true);
        else
            debugLog("stopthings on \"" + object().path() +
                     "\": cashincrement is not set (fix: point it at the reward text)");
        pay();
        startSequence(p.routine);
        return;
    }
}

void stopthings::pay() {
    // Read, add and write back at once: nothing else runs in between.
    PrefStore& prefs = world().prefs();
    const int cash = prefs.getInt("myCash", 0);
    // The test comes before the addition because signed overflow is undefined. With a reward of
    // 10, a balance of 90 becomes 100, and one above INT_MAX - 10 stays at the ceiling, INT_MAX.
    prefs.setInt("myCash", cash > INT_MAX - kReward ? INT_MAX : cash + kReward);
}

Sequence stopthings::hideRewardLater() {
    co_await wait(kShowSeconds);
    // The reference is resolved after the wait, not before it, since the text may have gone in the
    // meantime.
    if (WorldText* text = cashincrement.get()) text->object().setActive(false);
}

// These five return the shared routine's sequence and are not coroutines themselves. The separate
// names are what the table and the registrations refer to.
Sequence stopthings::YellowAgain() { return hideRewardLater(); }
Sequence stopthings::HummerAgain() { return hideRewardLater(); }
Sequence stopthings::RedCarAgain() { return hideRewardLater(); }
Sequence stopthings::BusAgain() { return hideRewardLater(); }
Sequence stopthings::RacerCar() { return hideRewardLater(); }

namespace {

void check(const stopthings& s, std::vector<ContentError>& out) {
    if (!s.object().get<CharacterController>())
        checks::problem(s, out, "", "no CharacterController beside it (its touches are what pay)",
                        "put the stopthings on the hero, the object with the character controller");
}

}  // namespace

static const Registration<stopthings> registration("stopthings", [](ClassBuilder<stopthings>& c) {
    c.check(&check);
    c.field("cashincrement", &stopthings::cashincrement, required("the 3D reward text shown for a paid touch"));
    // Not marked required, unlike the text above: payment goes by the touched object's name and
    // does not read these references.
    c.field("girl", &stopthings::girl);
    c.field("woman", &stopthings::woman);
    c.field("boy", &stopthings::boy);
    c.field("man", &stopthings::man);
    c.field("caryellow", &stopthings::caryellow);
    c.field("hummer", &stopthings::hummer);
    c.field("redcar", &stopthings::redcar);
    c.field("bus", &stopthings::bus);
    c.field("racercar", &stopthings::racercar);
    c.sequence("YellowAgain", &stopthings::YellowAgain);
    c.sequence("HummerAgain", &stopthings::HummerAgain);
    c.sequence("RedCarAgain", &stopthings::RedCarAgain);
    c.sequence("BusAgain", &stopthings::BusAgain);
    c.sequence("RacerCar", &stopthings::RacerCar);
});

}  // namespace hc
