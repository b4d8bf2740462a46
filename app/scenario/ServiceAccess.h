#pragma once
// Reaching an engine service from the scenario runner without aborting when
// it is not registered in this build: the line fails with "not available yet".
#include <string>

#include "app/scenario/ScenarioError.h"
#include "platform/core/Service.h"
#include "platform/core/World.h"

namespace hc {

// The World's service S; throws ScenarioError naming `what` when no service S is registered.
template <class S>
S& requireService(World& world, const char* what) {
    if (S* s = world.tryService<S>()) return *s;
    throw ScenarioError(std::string("not available yet: ") + what + " (the service is not part of this build)");
}

}  // namespace hc
