#pragma once
// Messages with arguments between the parts of an air battle: a projectile
// tells what it hit ("ApplyDamage" with an amount and the shooter), a dying
// aircraft tells who killed it ("OnDead"). A message reaches every component
// of the object (and, upwards, of its parents) that registers an operation of
// that name taking exactly those argument kinds; no receiver is required.
// A message sent with `record` is kept for the `cues` query (deaths are;
// the many hit messages of a battle are not).
#include <string_view>

#include "platform/core/Value.h"

namespace hc {

class SceneObject;

// Sends `message` with `args` to `target`'s components, then (when `upwards`)
// to those of each active parent. Returns how many handlers ran.
int sendFlightMessage(SceneObject& target, std::string_view message, const ValueList& args, bool upwards = false,
                      bool record = false);

// Whether `a` and `b` are the same object or one lies under the other.
[[nodiscard]] bool sameAircraft(const SceneObject& a, const SceneObject& b);

}  // namespace hc
