#pragma once
// On a traffic car or one of its parts: the car stops (its CharterScript, found
// on this object or its nearest parent that has one, is switched off) when the
// hero's body, the collider named "Hero Player", touches it. Nothing here starts
// the car again.
//
// A character controller's touches are told only to the character itself, so
// a part meant to notice the walking hero is best a trigger volume: entering
// it counts as touching it.
#include "platform/core/Component.h"

namespace hc {

class trafficstop : public Component {
public:
    void onContactBegin(const Contact& contact) override;
    void onTriggerEnter(const Contact& contact) override;

private:
    void touched(const Contact& contact);
};

}  // namespace hc
