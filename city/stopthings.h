#pragma once
// On the hero (the object with the character controller): touching one of the
// named vehicles pays 10 into the saved "myCash" and shows the reward text for
// one second.
//
// Every touch the controller reports while moving pays, so pressing against a
// vehicle pays 10 per movement step. Each payment starts its own one-second
// routine, and each routine hides the text when its own second is up, even if
// a later payment has shown it again.
#include "platform/core/Component.h"
#include "platform/ui/WorldText.h"

namespace hc {

class stopthings : public Component {
public:
    Ref<WorldText> cashincrement;  // the 3D reward text (content)
    // Scene references kept for content; the touch reward does not use them.
    ObjectRef girl, woman, boy, man, caryellow, hummer, redcar, bus, racercar;

    static constexpr int kReward = 10;        // cash per paid touch
    static constexpr float kShowSeconds = 1;  // the reward text stays this long

    void onControllerHit(const ControllerHit& hit) override;

    // The one-second routines, one per vehicle name ("Yellow", "Hummer", "Red",
    // "Bus", "Racer"): wait 1 s, hide the reward text.
    Sequence YellowAgain();
    Sequence HummerAgain();
    Sequence RedCarAgain();
    Sequence BusAgain();
    Sequence RacerCar();

private:
    Sequence hideRewardLater();
    void pay();
};

}  // namespace hc
