// `herocity check` on a duel: the hero plays the duel's punch and hit on his one
// clip player, so a clip player without "attack2" or "hit", or a second clip
// player beside the first, is reported with the scene file, the object and a fix.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/ContentCheckFixture.h"

namespace hc {
namespace {

using nlohmann::json;
using test::componentOf;
using test::objectNamed;

json duel() {
    return json::parse(R"({"objects": [
      {"name": "Hero Player", "tag": "Player", "components": [
        {"class": "ClipPlayer", "clips": ["idle", "run", "climbstop", "attack2", "hit"]},
        {"class": "SoundSource"},
        {"class": "DetectEnemyNum"},
        {"class": "LookAtTarget2", "enabled": false},
        {"class": "enemyDetector", "player": "Hero Player", "Enemies": ["Gangster 1"]}]},
      {"name": "Route", "children": [{"name": "P0"}, {"name": "P1", "position": [0, 0, 10]}]},
      {"include": "DuelEnemy", "name": "Gangster 1", "overrides": [
        {"class": "PlayerDetector", "player": "Hero Player", "tag": 1},
        {"class": "CharterScript", "pathsGiven": "Route"},
        {"class": "LookAtTarget", "target": "Hero Player"}]}
    ]})");
}

class DuelContentCheck : public test::ContentCheckScene {};

TEST_F(DuelContentCheck, ACompleteDuelIsClean) {
    const std::vector<std::string> found = problems(duel());
    EXPECT_TRUE(found.empty()) << found.front();
}

const std::string kHero = "scenes/level2.json: object \"Hero Player\", ";
const std::string kNoPunch = kHero +
                             "enemyDetector.player: the clip player of Hero Player has no \"attack2\" (the "
                             "duel's punch) (fix: add \"attack2\" to the clips of the first ClipPlayer of Hero Player)";
const std::string kNoHit = kHero +
                           "enemyDetector.player: the clip player of Hero Player has no \"hit\" (the duel's hit "
                           "reaction) (fix: add \"hit\" to the clips of the first ClipPlayer of Hero Player)";

json& heroClips(json& s) { return componentOf(objectNamed(s, "Hero Player"), "ClipPlayer")["clips"]; }

TEST_F(DuelContentCheck, TheHerosClipPlayerMustHoldThePunchAndTheHit) {
    expectEachReportedOnce(duel(), {
                                       {"the punch",
                                        [](json& s) {
                                            heroClips(s) = {"idle", "run", "climbstop", "hit"};
                                        },
                                        kNoPunch},
                                       {"the hit",
                                        [](json& s) {
                                            heroClips(s) = {"idle", "run", "climbstop", "attack2"};
                                        },
                                        kNoHit},
                                   });
}

// The duel's clips on a clip player of their own beside the climbing one: the
// game plays on the first, so the second is refused and the first lacks both.
TEST_F(DuelContentCheck, ASecondClipPlayerIsRefused) {
    json s = duel();
    json& components = objectNamed(s, "Hero Player")["components"];
    components.insert(components.begin(), json::parse(R"({"class": "ClipPlayer", "clips": ["idle", "run"]})"));
    const std::vector<std::string> expected = {
        kHero +
            "ClipPlayer: a second ClipPlayer on this object (only the first one is played) (fix: list its clips in "
            "the first ClipPlayer of Hero Player and remove this one)",
        kNoPunch, kNoHit};
    EXPECT_EQ(problems(s), expected);
}

}  // namespace
}  // namespace hc
