#pragma once
// A citizen on its route. A citizen hit by a bullet dies where it stands and
// counts against the mission: one shot citizen fails it.
#include "flow/flags/CitizensControllerFlags.h"
#include "platform/core/Component.h"
#include "platform/ui/Label.h"

namespace hc {

class CitizensController : public Component, public CitizensControllerFlags {
public:
    Ref<Label> killmessage;  // on-screen text shown when a citizen is shot (content)

    void onStart() override;
    // A bullet hit: a contact with an object tagged "Bullet", or such an object
    // entering this one's trigger volume.
    void onContactBegin(const Contact& contact) override;
    void onTriggerEnter(const Contact& contact) override;
};

}  // namespace hc
