/*
 * Registers the component and exposes its static CurrentWeapon as a flag under that name.
 */
#include "aircombat/WeaponController.h"

#include "platform/core/ClassRegistry.h"

namespace hc {
namespace {

const Registration<WeaponController> registration("WeaponController", [](ClassBuilder<WeaponController>& c) {
    c.flag("CurrentWeapon", &WeaponController::CurrentWeapon);
});

}  // namespace
}  // namespace hc
