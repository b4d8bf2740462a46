#pragma once
// A strike limb of the hero (a fist or a foot): hands what its collider touches to
// the HeroController above it, so that the hero's strikes land through his limbs.
// The limb's collider is a trigger, which meets enemies however they are moved;
// its entries and exits count as the limb's contacts.
#include "platform/core/Component.h"

namespace hc {

class HeroController;

class HeroLimb : public Component {
public:
    void onContactBegin(const Contact& contact) override;
    void onContactEnd(const Contact& contact) override;
    void onTriggerEnter(const Contact& contact) override;
    void onTriggerExit(const Contact& contact) override;

private:
    [[nodiscard]] HeroController* hero() const;
};

}  // namespace hc
