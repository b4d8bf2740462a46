/*
 * Keeps an ordered list of launcher objects and passes a launch order to the one that the shared
 * CurrentWeapon picks. The list holds references to objects, and the WeaponLauncher is looked up
 * again at each use, so a vanished object or component yields null instead of a shot.
 */
#include "platform/flight/WeaponController.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/ContentChecks.h"
#include "platform/flight/WeaponLauncher.h"

namespace hc {

void WeaponController::onStart() {
    // A list given in content wins; the search below only fills an empty one.
    if (!WeaponLists.empty()) return;
    for (WeaponLauncher* l : object().getAllInChildren<WeaponLauncher>(true)) WeaponLists.push_back(l->object().ref());
}

WeaponLauncher* WeaponController::launcher(int index) const {
    // CurrentWeapon is shared by aircraft with different numbers of weapons, so an index past the
    // end is normal: 2 on an aircraft with two launchers gives null.
    if (index < 0 || index >= static_cast<int>(WeaponLists.size())) return nullptr;
    SceneObject* o = WeaponLists[static_cast<std::size_t>(index)].get();
    return o ? o->get<WeaponLauncher>() : nullptr;
}

void WeaponController::LaunchWeapon() {
    if (WeaponLauncher* l = current()) l->Shoot();
}

// An empty list passes, since onStart fills it.
static void checkWeapons(const WeaponController& w, std::vector<ContentError>& out) {
    for (std::size_t i = 0; i < w.WeaponLists.size(); ++i) {
        const SceneObject* o = w.WeaponLists[i].get();
        if (!o)
            checks::problem(w, out, "WeaponLists", "weapon " + std::to_string(i) + " names no object",
                            "give the path of a launcher object, or take the entry out");
        else if (!o->get<WeaponLauncher>())
            checks::problem(w, out, "WeaponLists",
                            "weapon " + std::to_string(i) + " (" + o->path() + ") has no WeaponLauncher",
                            "add a WeaponLauncher to " + o->path() + " or name a launcher object");
    }
}

static const Registration<WeaponController> registration("WeaponController", [](ClassBuilder<WeaponController>& c) {
    c.field("WeaponLists", &WeaponController::WeaponLists);
    c.op("LaunchWeapon", &WeaponController::LaunchWeapon);
    c.flag("CurrentWeapon", &WeaponController::CurrentWeapon);
    c.check(&checkWeapons);
});

}  // namespace hc
