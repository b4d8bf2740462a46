#pragma once
// Setting up a run of the built-in player on a shipped scene: a fresh world
// (a fresh program start, tests/EngineTestSupport.h) with the run's seed
// and the scene loaded clean, and the play options of a bot run.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/HeadlessPlay.h"
#include "app/bot/Bot.h"
#include "app/session/PlayOptions.h"
#include "app/session/Record.h"
#include "app/session/WorldDigest.h"
#include "platform/core/World.h"
#include "tests/EngineTestSupport.h"

namespace hc::test {

// A world with `seed` and scene `scene` loaded; a load that fails or reports
// errors fails the test.
inline std::unique_ptr<World> seededScene(int scene, std::uint32_t seed) {
    WorldOptions o;
    o.seed = seed;
    auto world = freshWorld(o);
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

// A person's first part of a mission, recorded: the built-in player plays
// it with its acts fed through an input log, as the window records a
// person's, until `reached` holds after a frame and `more` seconds on (a
// state worth handing over from). The world is left where the first part
// ends (replaying `record` on a fresh world of its seed ends there too).
struct FirstPart {
    std::unique_ptr<World> world;
    SessionRecord record;
    double seconds = 0;  // how long it lasted
};
using Reached = std::function<bool(World& world, const Bot& bot)>;
// What a person does from there on, through `log` (once; the built-in player
// then keeps its hands off for the rest of the first part).
using PersonActs = std::function<void(World& world, InputLog& log)>;
// With `holds` the first part goes on past those `more` seconds until that
// holds too (the person plays on until the game stands that way).
// Nullopt when the state is not reached within `limit` seconds or the mission ends first.
inline std::optional<FirstPart> recordFirstPart(int scene, std::uint32_t seed, const Reached& reached, double more,
                                                const PersonActs& person = {}, const Reached& holds = {},
                                                double limit = 900) {
    FirstPart part;
    part.world = seededScene(scene, seed);
    World& world = *part.world;
    part.record.seed = seed;
    part.record.scene = scene;
    part.record.window = false;
    InputLog log(&part.record);
    Bot bot(seed);
    bot.recordInto(&log);
    constexpr float step = 1.0f / 60;
    std::optional<long long> until;
    for (long long f = 0; f < static_cast<long long>(limit * 60); ++f) {
        log.frameRan(step);
        world.frame(step);
        part.seconds += step;
        if (HeadlessPlay::outcome(world.scene()) != "none") return std::nullopt;
        if (until && f >= *until && (!holds || holds(world, bot))) {
            bot.letGo(world);  // recorded too: the person's thumbs leave the screen
            part.record.digest = WorldDigest::hex(
                WorldDigest::compute(world, static_cast<std::uint64_t>(part.record.steps.size())));
            return part;
        }
        if (until && person) continue;  // the person's part
        bot.step(world);
        if (!until && reached(world, bot)) {
            until = f + static_cast<long long>(more * 60);
            if (person) {
                bot.letGo(world);
                person(world, log);
            }
        }
    }
    return std::nullopt;
}

// The built-in player takes over where `first` ends and plays on, as
// `herocity replay FILE --bot-after S` does after replaying the record.
inline HeadlessPlay::Result playOnAfter(FirstPart& first) {
    PlayOptions options = botOptions(first.record.seed);
    options.bot = false;
    options.botAfter = 0;
    std::ostringstream out;
    return HeadlessPlay::play(*first.world, options, out);
}

}  // namespace hc::test
