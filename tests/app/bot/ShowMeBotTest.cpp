// The built-in player taking over a mission from wherever it stands ("Show
// me"): a first part is recorded as a person's inputs (the built-in player's
// acts, and a person's own where the state needs them, fed through an input
// log) and stopped in the middle of a kind of play: a fight on foot (with
// the health bar full, or nearly empty after the person stood taking blows),
// the hero's flight, the car between stops, the tank, the rescue flight, the
// climb, the duel, the air battle. The built-in player takes over where it
// stopped (the record replays to that very state) and has to win at least 9
// of seeds 1 to 10 in the scenes where that kind of play happens. Handing
// over and taking back change nothing in the world; too little time left is
// said on the banner; the program's --bot-after does the same hand-over.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "app/Replay.h"
#include "app/ShowMe.h"
#include "app/session/WorldDigest.h"
#include "platform/core/FlagRegistry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "tests/BotRunSupport.h"

namespace hc::test {
namespace {

bool doingOneOf(const Bot& bot, std::initializer_list<const char*> doings) {
    for (const char* d : doings)
        if (bot.intent().doing == d) return true;
    return false;
}

int flagInt(const char* name) {
    double v = 0;
    const FlagInfo* f = FlagRegistry::instance().find(name);
    return f && f->get().toNumber(v) ? static_cast<int>(v) : 0;
}

// A kind of play, the scenes it happens in, and when a first part has reached it.
struct Midway {
    const char* name;
    std::vector<int> scenes;
    Reached reached;
    double more;         // seconds played on into it before the hand-over
    PersonActs person;   // what the person does for those seconds (none: the first part's player plays on)
    const char* during;  // a flag that holds at the hand-over ("" none)
    Reached holds = {};  // and the first part goes on until this holds too
};

// The health bar as the HUD draws it (1 full).
float healthShown(World& world) {
    const SceneObject* bar = world.scene().findByPath("HUD/LifeBG/HealthBar");
    const Image* image = bar ? bar->get<Image>() : nullptr;
    return image ? image->fillAmount : 1.0f;
}

// The person stops fighting and stands among the enemies, taking their blows.
void standStill(World&, InputLog&) {}

// The person takes off with the Fly button in the middle of the fight and flies on.
void takeOff(World& world, InputLog& log) {
    const std::vector<SceneObject*> objects = world.scene().allObjects();
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (const Button* b = objects[i]->get<Button>(); b && b->operationName() == "Fly_Girl" && b->pressable()) {
            log.feed(world, {InputEvent::Kind::Press, 0, 0, static_cast<int>(i), 0, {}});
            break;
        }
    log.feed(world, {InputEvent::Kind::Hold, 0, 1, 0, 0, "Move_Turn_Joystick"});
}

const Midway kMidways[] = {
    {"on foot mid-fight",
     {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17},
     [](World&, const Bot& bot) {
         return flagInt("HeroController.KilledEnemyCount") >= 3 &&
                doingOneOf(bot, {"strike", "aim", "laser", "chase", "close in", "hold the beam"});
     },
     0.4,
     {},
     ""},
    // The hero's own flight is one rig and one set of controls in every
    // mission: five districts of the fifteen keep the suite's time down.
    {"flying",
     {3, 7, 11, 14, 16},
     [](World&, const Bot& bot) {
         return flagInt("HeroController.KilledEnemyCount") >= 2 && doingOneOf(bot, {"strike", "aim", "chase"});
     },
     2.0,
     takeOff,
     "HeroController.isFlying"},
    // The person has stood taking blows in the middle of the fight until
    // little is left of the health bar.
    {"on foot with little health",
     {6, 11, 13, 16},
     [](World&, const Bot& bot) {
         return flagInt("HeroController.KilledEnemyCount") >= 3 &&
                doingOneOf(bot, {"strike", "aim", "laser", "chase", "close in", "hold the beam"});
     },
     0.0,
     standStill,
     "",
     [](World& world, const Bot&) { return healthShown(world) <= 0.15f; }},
    {"in the car between stops",
     {18},
     [](World&, const Bot& bot) {
         return flagInt("CarController.destinationcount") >= 1 &&
                doingOneOf(bot, {"driving to the destination", "driving on"});
     },
     1.0,
     {},
     ""},
    {"in the tank", {16}, [](World&, const Bot& bot) { return doingOneOf(bot, {"firing the tank"}); }, 1.5, {}, ""},
    {"flying with her",
     {19},
     [](World&, const Bot& bot) { return doingOneOf(bot, {"flying her to the drop-off"}); },
     0.5,
     {},
     ""},
    {"climbing", {15}, [](World&, const Bot& bot) { return doingOneOf(bot, {"climb down"}); }, 0.3, {}, ""},
    {"in the duel", {3, 8, 13}, [](World&, const Bot& bot) { return doingOneOf(bot, {"duel punch"}); }, 1.2, {}, ""},
    {"in the air battle",
     {20, 21},
     [](World&, const Bot& bot) { return doingOneOf(bot, {"attack an enemy"}); },
     2.0,
     {},
     ""},
};

struct Case {
    const Midway* midway;
    int scene;
};

std::vector<Case> cases() {
    std::vector<Case> out;
    for (const Midway& m : kMidways)
        for (int scene : m.scenes) out.push_back({&m, scene});
    return out;
}

class TakeOverMidway : public ::testing::TestWithParam<Case> {};

TEST_P(TakeOverMidway, TheBuiltInPlayerWinsFromThere) {
    const Case& c = GetParam();
    int wins = 0;
    std::string lost;
    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
        // A little later into the state with each seed: never the same frame twice.
        std::optional<FirstPart> first = recordFirstPart(c.scene, seed, c.midway->reached, c.midway->more + 0.1 * seed,
                                                         c.midway->person, c.midway->holds);
        ASSERT_TRUE(first) << c.midway->name << " never reached in scene " << c.scene << " with seed " << seed;
        if (*c.midway->during)
            EXPECT_EQ(flagInt(c.midway->during), 1) << c.midway->name << ": not so at the hand-over, seed " << seed;
        const std::uint64_t firstDigest = WorldDigest::compute(*first->world, first->record.steps.size());
        const HeadlessPlay::Result r = playOnAfter(*first);
        if (seed == 1) {
            // The record is the first part: replayed, it ends where the game stood at the hand-over.
            first->world.reset();
            freshProgramStart();  // the replay is a program run of its own
            long long frames = 0;
            std::string error;
            const std::unique_ptr<World> replayed = Replay::replay(first->record, frames, error);
            ASSERT_TRUE(replayed) << error;
            EXPECT_EQ(WorldDigest::compute(*replayed, static_cast<std::uint64_t>(frames)), firstDigest);
        }
        ASSERT_GE(r.handedOverAt, 0) << "seed " << seed;
        if (r.outcome == "success") ++wins;
        else
            lost += " seed " + std::to_string(seed) + ": " + r.outcome + " after " + std::to_string(r.seconds);
    }
    EXPECT_GE(wins, 9) << c.midway->name << ", scene " << c.scene << ":" << lost;
}

INSTANTIATE_TEST_SUITE_P(States, TakeOverMidway, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name = info.param.midway->name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name + "_scene" + std::to_string(info.param.scene);
                         });

// Handing over and taking back are the front-end's: neither changes the world.
// With too little time left the banner says so, and the built-in player plays
// on until the time is up, which ends the mission as the rules say.
TEST(ShowMe, HandingOverAndTakingBackChangeNothingAndTooLittleTimeIsSaid) {
    std::optional<FirstPart> first = recordFirstPart(
        3, 1,
        [](World&, const Bot& bot) {
            return doingOneOf(bot, {"chase", "aim", "strike"});
        },
        1.0);
    ASSERT_TRUE(first);
    World& world = *first->world;
    const auto digest = [&] { return WorldDigest::compute(world, 0); };
    ShowMe showMe(1);
    const std::uint64_t before = digest();
    showMe.handOver(world);
    EXPECT_TRUE(showMe.botPlaying());
    EXPECT_EQ(digest(), before) << "the hand-over itself";
    for (int f = 0; f < 120; ++f) {
        world.frame(1.0f / 60);
        showMe.afterFrame(world);
    }
    EXPECT_NE(showMe.banner().find("The built-in player is playing"), std::string::npos) << showMe.banner();
    EXPECT_FALSE(showMe.outOfTime()) << "scene 3 gives 200 s for 10 kills";
    const std::uint64_t played = digest();
    showMe.takeBack(world);
    EXPECT_FALSE(showMe.botPlaying());
    EXPECT_EQ(showMe.banner(), "");
    EXPECT_EQ(digest(), played) << "taking the game back";

    // Five seconds left for the kills still to make.
    showMe.handOver(world);
    ASSERT_TRUE(FlagRegistry::instance().find("TimeController.timeToCompleteLevel")->set(Value(5.0f)));
    std::string outcome = "none";
    for (int f = 0; f < 60 * 10 && outcome == "none"; ++f) {
        world.frame(1.0f / 60);
        showMe.afterFrame(world);
        outcome = HeadlessPlay::outcome(world.scene());
        if (f == 30) {
            EXPECT_TRUE(showMe.outOfTime());
            EXPECT_NE(showMe.banner().find("Too little time is left to finish; it plays on."), std::string::npos)
                << showMe.banner();
        }
    }
    EXPECT_EQ(outcome, "timesup");
    EXPECT_FALSE(showMe.botPlaying()) << "an outcome dialog gives the game back";
    EXPECT_EQ(showMe.banner(), "Shown by the built-in player: the time ran out.");
}

// The program as a user runs it: `play --bot-after S` hands over after S
// seconds of no inputs, `replay FILE --bot-after S` after S seconds of the
// record's; both report when and how the shown end came.
std::string program(const std::string& args, int& status) {
    std::string out;
    FILE* p = ::popen((std::string(HEROCITY_BINARY) + " " + args + " 2>&1").c_str(), "r");
    if (!p) return out;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    status = WEXITSTATUS(::pclose(p));
    return out;
}

TEST(ShowMeProgram, BotAfterHandsOverAfterTheGivenSecondsOfNoneOrOfTheRecordsInputs) {
    int status = -1;
    const std::string idle = program("play --scene 3 --headless --bot-after 20", status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(idle.find("the built-in player took over at 20.00 s"), std::string::npos) << idle;
    EXPECT_NE(idle.find("shown: Shown by the built-in player: mission complete."), std::string::npos) << idle;
    EXPECT_NE(idle.find("outcome: success"), std::string::npos) << idle;

    std::optional<FirstPart> first = recordFirstPart(
        4, 2,
        [](World&, const Bot& bot) {
            return doingOneOf(bot, {"strike", "laser"});
        },
        0.5);
    ASSERT_TRUE(first);
    first->world.reset();
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "herocity-showme-first.txt";
    std::ofstream(file) << [&] {
        std::ostringstream text;
        first->record.write(text);
        return text.str();
    }();
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.4f", first->seconds);
    const std::string replayed = program("replay " + file.string() + " --bot-after " + seconds, status);
    EXPECT_EQ(status, 0) << replayed;
    EXPECT_NE(replayed.find("the built-in player took over at"), std::string::npos) << replayed;
    EXPECT_NE(replayed.find("outcome: success"), std::string::npos) << replayed;

    // A record the built-in player made has no person's inputs to take over from.
    std::ofstream(file) << "herocity-record 1\nseed 1\nscene 3\nandroid 0\nbot 1\nwindow 0\nend 0 0000000000000000\n";
    const std::string refused = program("replay " + file.string() + " --bot-after 5", status);
    EXPECT_EQ(status, 2);
    EXPECT_NE(refused.find("--bot-after takes over from a person's inputs"), std::string::npos) << refused;
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace hc::test
