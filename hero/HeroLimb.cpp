/*
 * Passes a limb's contacts, and its trigger entries and exits treated as contacts, to the
 * HeroController above it.
 */
#include "hero/HeroLimb.h"

#include "hero/HeroController.h"
#include "platform/core/ClassRegistry.h"

namespace hc {

// The search starts at the parent; a limb with no parent or no controller above it drops its
// contacts.
HeroController* HeroLimb::hero() const {
    const SceneObject* parent = object().parent();
    return parent ? parent->getInParent<HeroController>() : nullptr;
}

void HeroLimb::onContactBegin(const Contact& contact) {
    if (HeroController* h = hero()) h->strikeContact(contact);
}

void HeroLimb::onContactEnd(const Contact& contact) {
    if (HeroController* h = hero()) h->strikeContactEnd(contact);
}

void HeroLimb::onTriggerEnter(const Contact& contact) { onContactBegin(contact); }
void HeroLimb::onTriggerExit(const Contact& contact) { onContactEnd(contact); }

namespace {
const Registration<HeroLimb> registration("HeroLimb", nullptr);
}  // namespace
}  // namespace hc
