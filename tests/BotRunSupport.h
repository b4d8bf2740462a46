#pragma once
// Setting up a run of the built-in player on a shipped scene: a fresh world
// (class-level flags back at their program-load values) with the run's seed
// and the scene loaded clean, and the play options of a bot run.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "app/PlayOptions.h"
#include "platform/core/FlagRegistry.h"
#include "platform/core/World.h"

namespace hc::test {

// A world with `seed` and scene `scene` loaded; a load that fails or reports
// errors fails the test.
inline std::unique_ptr<World> seededScene(int scene, std::uint32_t seed) {
    FlagRegistry::instance().restoreAll();
    WorldOptions o;
    o.seed = seed;
    auto world = std::make_unique<World>(o);
    EXPECT_TRUE(world->loadScene(scene)) << "scene " << scene;
    EXPECT_TRUE(world->loadErrors().empty()) << world->loadErrors().front();
    return world;
}

// The options of a bot run with `seed`, for at most `seconds` of game time
// when given (the headless default otherwise).
inline PlayOptions botOptions(std::uint32_t seed, std::optional<double> seconds = std::nullopt) {
    PlayOptions options;
    options.bot = true;
    options.seed = seed;
    if (seconds) {
        options.seconds = *seconds;
        options.secondsGiven = true;
    }
    return options;
}

}  // namespace hc::test
