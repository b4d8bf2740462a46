#pragma once
// A citizen on its route. A citizen hit by a bullet dies where it stands and
// counts against the mission: one shot citizen fails it.
#include "platform/core/Component.h"
#include "platform/ui/Label.h"

namespace hc {

class CitizensController : public Component {
public:
    Ref<Label> killmessage;  // on-screen text shown when a citizen is shot (content)

    // --- shared game-state flags: one value for the whole program, kept across scene loads
    // Citizens that may still be shot before the level fails; 0 or less fails it (read by
    // the hero's health every frame). 0 at program load; set to 1 by every
    // CitizensController when it starts (so it is 1 from the first frame of a scene with
    // citizens, and keeps the last scene's value in a scene without them); lowered by 1
    // on each contact of a citizen with an object tagged "Bullet".
    static inline int citizenslife = 0;

    void onStart() override;
    // A bullet hit: a contact with an object tagged "Bullet", or such an object
    // entering this one's trigger volume.
    void onContactBegin(const Contact& contact) override;
    void onTriggerEnter(const Contact& contact) override;
};

}  // namespace hc
