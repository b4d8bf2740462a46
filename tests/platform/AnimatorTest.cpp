// The state-based animator: default state, bool and end-of-state transitions,
// "any" transitions, tags, normalized time, play by name, speed and frozen
// time, and controller files that are missing or wrong.
#include <unistd.h>
#include <atomic>
#include <fstream>

#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "tests/EngineTestSupport.h"

namespace hc::test {
namespace {

// idle <-> walk on isWalking; punch back to idle at its end; react leaves at its
// end for walk or idle; chain1 -> chain2 -> chain3 on "hit"; any -> death on "dead".
constexpr const char* kHero = R"({
  "default": "idle",
  "parameters": ["isWalking", "dead", "hit"],
  "states": [
    {"name": "idle", "length": 1.0, "loop": true},
    {"name": "walk", "tag": "move", "length": 1.0, "loop": true},
    {"name": "punch", "tag": "attack", "length": 0.5},
    {"name": "react", "length": 0.5},
    {"name": "death", "tag": "dead", "length": 2.0},
    {"name": "chain1"}, {"name": "chain2"}, {"name": "chain3"}
  ],
  "transitions": [
    {"from": "idle", "to": "walk", "when": {"isWalking": true}},
    {"from": "walk", "to": "idle", "when": {"isWalking": false}},
    {"from": "punch", "to": "idle", "atEnd": true},
    {"from": "react", "to": "walk", "atEnd": true, "when": {"isWalking": true}},
    {"from": "react", "to": "idle", "atEnd": true},
    {"from": "chain1", "to": "chain2", "when": {"hit": true}},
    {"from": "chain2", "to": "chain3", "when": {"hit": true}},
    {"from": "any", "to": "death", "when": {"dead": true}}
  ]
})";

// A content directory of its own, removed afterwards, holding animator files.
class Animators : public WorldFixture {
protected:
    // Root of the content directory; the controller files go in its animators folder.
    std::filesystem::path dir;

    // Builds the world itself, because the content directory must be given when the world is made.
    // The process id keeps test processes running side by side apart, and the counter does the
    // same for tests within one process.
    void SetUp() override {
        static std::atomic<int> serial{0};
        dir = std::filesystem::temp_directory_path() /
              ("herocity-animator-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
        std::filesystem::create_directories(dir / "animators");
        write("hero", kHero);
        WorldOptions o;
        o.contentDir = dir;
        o.frameStep = 0.125f;  // exact in binary: times add up without rounding
        world = std::make_unique<World>(o);
    }
    // The world goes first, so that nothing of it is left using the directory when the files are
    // deleted.
    void TearDown() override {
        world.reset();
        std::filesystem::remove_all(dir);
    }
    // Writing the same name again replaces the file. The stream is a temporary that closes at the
    // end of its statement, so the file is complete before the path is returned.
    std::filesystem::path write(const std::string& name, const std::string& json) {
        const auto path = dir / "animators" / (name + ".json");
        std::ofstream(path) << json;
        return path;
    }
    // The controller is set before the object enters the scene, since entering is what loads it:
    // the default state is there before a frame has run. Each call makes another object named
    // Actor, and earlier ones stay in the scene.
    Animator& animator(const std::string& controller = "hero") {
        SceneObject& o = scene().createObject("Actor");
        Animator& a = o.add<Animator>();
        a.controller = controller;
        scene().enter(o);
        return a;
    }
    // Looks only at lines logged from index from on. Tests take the log's size before the step
    // they check, so an older line with the same text cannot satisfy them.
    static bool loggedSince(std::size_t from, const std::string& part) {
        const auto& lines = gameLog().lines();
        for (std::size_t i = from; i < lines.size(); ++i)
            if (lines[i].find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(Animators, EntersTheDefaultStateOnCreate) {
    Animator& a = animator();
    EXPECT_EQ(a.currentState(), "idle");
    EXPECT_TRUE(a.isState("idle"));
    EXPECT_FLOAT_EQ(a.normalizedTime(), 0);
    EXPECT_FALSE(a.getBool("isWalking"));
}

// setBool only stores the value; transitions are looked at when a frame runs. The frame that
// changes the state adds no time to the new one, which is why walk is still at 0 after it.
TEST_F(Animators, BoolTransitionsFireOnTheNextFrame) {
    Animator& a = animator();
    frames(2);
    a.setBool("isWalking", true);
    EXPECT_TRUE(a.getBool("isWalking"));
    EXPECT_EQ(a.currentState(), "idle");
    frames(1);
    EXPECT_EQ(a.currentState(), "walk");
    EXPECT_FLOAT_EQ(a.normalizedTime(), 0);  // the new state starts at time 0
    EXPECT_TRUE(a.hasTag("move"));
    frames(3);
    EXPECT_EQ(a.currentState(), "walk");
    a.setBool("isWalking", false);
    frames(1);
    EXPECT_EQ(a.currentState(), "idle");
}

TEST_F(Animators, AtEndLeavesANonLoopingStateWhenItsTimeIsUp) {
    Animator& a = animator();
    frames(1);
    a.play("punch");
    EXPECT_EQ(a.currentTag(), "attack");
    EXPECT_FLOAT_EQ(a.normalizedTime(), 0);
    frames(3);  // 0.375 of 0.5 s
    EXPECT_EQ(a.currentState(), "punch");
    EXPECT_FLOAT_EQ(a.normalizedTime(), 0.75f);
    frames(1);
    EXPECT_EQ(a.currentState(), "idle");
    // The idle state has no tag in the file, which reads as an empty string.
    EXPECT_EQ(a.currentTag(), "");
}

// Both transitions out of react wait for its end, and the one without a condition would fit in
// either case. The order in the file decides: walk is listed first and wins when isWalking is
// true, and idle takes what is left.
TEST_F(Animators, AtEndCombinedWithConditionsTakesTheFirstThatHolds) {
    struct Case {
        bool walking;
        const char* after;
    };
    for (const Case c : {Case{true, "walk"}, Case{false, "idle"}}) {
        SCOPED_TRACE(c.after);
        Animator& a = animator();
        a.setBool("isWalking", c.walking);
        a.play("react");
        frames(3);
        EXPECT_EQ(a.currentState(), "react");
        frames(1);
        EXPECT_EQ(a.currentState(), c.after);
    }
}

// Normalized time is not wrapped at 1 for a loop: ten frames of 0.125 s over a length of 1 s give
// 1.25. The whole part is the number of rounds done.
TEST_F(Animators, LoopingStatesNeverEndAndTheirTimeKeepsGrowing) {
    Animator& a = animator();
    frames(10);
    EXPECT_EQ(a.currentState(), "idle");
    EXPECT_FLOAT_EQ(a.normalizedTime(), 1.25f);
}

// The parameter dead stays true, so the condition of the "any" transition holds in every later
// frame. If death could be entered from itself, its time would start again each frame and never
// grow.
TEST_F(Animators, AnyStateTransitionDoesNotReenterItsTarget) {
    Animator& a = animator();
    a.setBool("isWalking", true);
    frames(1);
    ASSERT_EQ(a.currentState(), "walk");
    a.setBool("dead", true);
    frames(1);
    EXPECT_EQ(a.currentState(), "death");
    EXPECT_TRUE(a.hasTag("dead"));
    frames(4);
    EXPECT_EQ(a.currentState(), "death");
    // The frame that entered death counts nothing; the four after it add 4 * 0.125 = 0.5 s.
    EXPECT_FLOAT_EQ(a.normalizedTime(), 0.25f);  // 0.5 of 2 s: not restarted
}

// With hit true both steps of the chain are open at once, yet chain2 is held for a frame before
// chain3 follows. Code can therefore rely on seeing each state of a chain.
TEST_F(Animators, AtMostOneTransitionPerFrame) {
    Animator& a = animator();
    a.play("chain1");
    a.setBool("hit", true);
    frames(1);
    EXPECT_EQ(a.currentState(), "chain2");
    frames(1);
    EXPECT_EQ(a.currentState(), "chain3");
}

TEST_F(Animators, SpeedScalesStateTimeAndFrozenTimeFreezesTheAnimator) {
    Animator& a = animator();
    a.speed = 2;
    a.play("punch");
    // At double speed each frame adds 0.25 s, so punch ends after two frames instead of four.
    frames(2);
    EXPECT_EQ(a.currentState(), "idle");

    a.play("punch");
    // At time scale 0 the transitions stand still along with the time: dead is set and would lead
    // to death from here, but punch stays at 0 through five frames. The value is kept, and the
    // first frame with time running acts on it.
    world->setTimeScale(0);
    a.setBool("dead", true);
    frames(5);
    EXPECT_EQ(a.currentState(), "punch");
    EXPECT_FLOAT_EQ(a.normalizedTime(), 0);
    world->setTimeScale(1);
    frames(1);
    EXPECT_EQ(a.currentState(), "death");
}

// Unlike the "any" transition, an explicit play() of the current state does restart it. After
// three frames death is at 0.25 s of 2, and play() puts it back to 0.
TEST_F(Animators, PlayRestartsAStateAndUnknownNamesAreLoggedAndIgnored) {
    Animator& a = animator();
    a.setBool("dead", true);
    frames(3);
    ASSERT_EQ(a.currentState(), "death");
    a.play("death");
    EXPECT_FLOAT_EQ(a.normalizedTime(), 0);

    const std::size_t mark = gameLog().lines().size();
    // An unknown state name leaves the current state running, and an unknown parameter is not
    // created, so it goes on reading as false.
    a.play("fly");
    EXPECT_EQ(a.currentState(), "death");
    EXPECT_TRUE(loggedSince(mark, "Animator on \"Actor\": no state \"fly\" in controller \"hero\""));
    a.setBool("isFlying", true);
    EXPECT_FALSE(a.getBool("isFlying"));
    EXPECT_TRUE(loggedSince(mark, "no parameter \"isFlying\""));
}

// A faulty file is refused as a whole: broken.json does list an idle state, yet play("idle") finds
// nothing because of the bad length. The calls after that show that the animator can still be used
// without a controller.
TEST_F(Animators, MissingOrBrokenControllerIsLoggedAndLeavesAnEmptyState) {
    write("broken", R"({"default": "idle", "states": [{"name": "idle", "length": -1}]})");
    struct Case {
        const char* controller;
        const char* logged;
    };
    for (const Case c :
         {Case{"nope", "nope.json: controller file not found"}, Case{"broken", "broken.json:/states/0/length"}}) {
        SCOPED_TRACE(c.controller);
        const std::size_t mark = gameLog().lines().size();
        Animator& a = animator(c.controller);
        EXPECT_EQ(a.currentState(), "");
        EXPECT_TRUE(loggedSince(mark, c.logged));
        EXPECT_TRUE(loggedSince(mark, "fix: "));
        frames(3);
        a.play("idle");
        a.setBool("isWalking", true);
        EXPECT_EQ(a.currentState(), "");
        EXPECT_FLOAT_EQ(a.normalizedTime(), 0);
        // Having no state is not the same as having a state with an empty tag, so even the empty
        // tag does not match.
        EXPECT_FALSE(a.hasTag(""));
    }
}

// Assigning the field is enough; the next frame notices the new name, loads that file and enters
// its default state.
TEST_F(Animators, ChangingTheControllerLoadsTheNewOne) {
    write("other", R"({"default": "rest", "states": [{"name": "rest", "loop": true}]})");
    Animator& a = animator();
    a.controller = "other";
    frames(1);
    EXPECT_EQ(a.currentState(), "rest");
}

// Checks files directly, without an Animator in the scene. A syntax error is placed by line and
// column, since there is no document to point into; other problems are placed by the path of the
// value inside the document.
TEST_F(Animators, ValidationNamesThePlaceOfEachProblem) {
    struct Case {
        const char* name;
        const char* json;
        const char* location;  // null: the file is sound
        const char* message;
    };
    // In "not json" the second line has two spaces, the quoted key, a colon, a space and the
    // bracket in column 13, so the stray brace stands in column 14.
    const Case cases[] = {
        {"sound", kHero, nullptr, nullptr},
        {"not json", "{\"default\": \"idle\",\n  \"states\": [}", "line 2, column 14", "not valid JSON"},
        {"not an object", "[1, 2]", "", "must be a JSON object"},
        {"no states", R"({"default": "idle"})", "/states", "missing the list of states"},
        {"default not a state", R"({"default": "run", "states": [{"name": "idle"}]})", "/default",
         "default state \"run\" is not a state"},
        {"twice", R"({"default": "a", "states": [{"name": "a"}, {"name": "a"}]})", "/states/1/name", "listed twice"},
        {"misspelt key", R"({"default": "a", "states": [{"name": "a", "lenght": 2}]})", "/states/0/lenght",
         "unknown key"},
        {"loop not bool", R"({"default": "a", "states": [{"name": "a", "loop": "yes"}]})", "/states/0/loop",
         "true or false"},
        {"unknown target",
         R"({"default": "a", "states": [{"name": "a"}], "transitions": [{"from": "a", "to": "b", "atEnd": true}]})",
         "/transitions/0/to", "unknown target state"},
        {"unknown source",
         R"({"default": "a", "states": [{"name": "a"}], "transitions": [{"from": "b", "to": "a", "atEnd": true}]})",
         "/transitions/0/from", "\"b\" is not a state"},
        {"condition on no parameter",
         R"({"default": "a", "parameters": ["x"], "states": [{"name": "a"}], "transitions": [{"from": "any", "to": "a", "when": {"y": true}}]})",
         "/transitions/0/when/y", "\"y\" is not a parameter"},
        {"condition not bool",
         R"({"default": "a", "parameters": ["x"], "states": [{"name": "a"}], "transitions": [{"from": "any", "to": "a", "when": {"x": 1}}]})",
         "/transitions/0/when/x", "true or false"},
        {"no condition",
         R"({"default": "a", "states": [{"name": "a"}, {"name": "b"}], "transitions": [{"from": "a", "to": "b"}]})",
         "/transitions/0", "no condition"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The one name check.json is reused, each case overwriting the file of the case before.
        const auto path = write("check", c.json);
        const std::vector<ContentError> errors = Animator::validateController(path);
        // Null and the empty string mean different things here: null expects no error at all,
        // while "" expects one that concerns the whole document, as for a file holding a list.
        if (!c.location) {
            EXPECT_TRUE(errors.empty()) << errors.front().toString();
            continue;
        }
        // ASSERT, because the lines below read the first error.
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors.front().file, path.string());
        // Only the first error is compared, so a file may give more than one, but the expected one
        // has to come first.
        EXPECT_EQ(errors.front().location, c.location);
        EXPECT_NE(errors.front().message.find(c.message), std::string::npos) << errors.front().toString();
        EXPECT_FALSE(errors.front().fix.empty());
    }
    const auto missing = Animator::validateController(dir / "animators" / "absent.json");
    // A missing file gives exactly one error; the check does not go on to complain of missing
    // states as well.
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing.front().message, "controller file not found");
}

}  // namespace
}  // namespace hc::test
