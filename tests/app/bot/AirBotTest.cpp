// The built-in player in the game's two air-combat scenes: it flies by the
// touch areas, fires by the buttons and wins each; the same seed gives the
// same battle.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/HeadlessPlay.h"
#include "tests/BotRunSupport.h"

namespace hc::test {
namespace {

HeadlessPlay::Result fly(int scene, std::uint32_t seed, std::string& story) {
    const auto world = seededScene(scene, seed);
    PlayOptions options = botOptions(seed, 1000);  // the scenes' time limit
    options.story = true;
    std::ostringstream out;
    HeadlessPlay::Result r = HeadlessPlay::play(*world, options, out);
    story = out.str();
    return r;
}

TEST(AirBot, WinsEachAirCombatScene) {
    for (int scene : {20, 21}) {
        for (std::uint32_t seed : {1u, 2u}) {
            std::string story;
            const HeadlessPlay::Result r = fly(scene, seed, story);
            EXPECT_EQ(r.outcome, "success") << "scene " << scene << ", seed " << seed << "\n" << story;
        }
    }
}

TEST(AirBot, OneSeedGivesOneBattle) {
    std::string a, b;
    const HeadlessPlay::Result first = fly(20, 5, a), second = fly(20, 5, b);
    EXPECT_EQ(first.digest, second.digest);
    EXPECT_EQ(first.frames, second.frames);
}

}  // namespace
}  // namespace hc::test
