// The one way a mission ends: which dialog opens, where the dialogs are looked
// for, what happens to game time, and what a scene without dialogs gets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/GameDialogs.h"
#include "flow/MissionOutcome.h"
#include "platform/core/FlagRegistry.h"
#include "platform/core/Log.h"
#include "tests/EngineTestSupport.h"

namespace hc::test {
namespace {

// World with one object that ends the mission and, when a test asks for them, dialogs to open. The
// pointers refer to objects made in the scene and do not own them.
struct MissionOutcomeWorld : WorldFixture {
    SceneObject* camera = nullptr;
    SceneObject* success = nullptr;
    SceneObject* failed = nullptr;
    SceneObject* timesup = nullptr;
    SceneObject* decider = nullptr;

    // The log is emptied because the tests compare its lines as a whole, so a line left from
    // earlier would fail them.
    void SetUp() override {
        WorldFixture::SetUp();
        gameLog().clear();
        decider = &recorded("decider");
    }
    // An object carrying GameDialogs with its three outcome panels hidden.
    SceneObject& dialogsObject(const std::string& name, const std::string& tag) {
        // The object's name becomes the prefix of its panels, as in "own/failed", so a result
        // shows whose dialog opened as well as which one.
        SceneObject& o = scene().createObject(name);
        o.setTag(tag);
        auto& dialogs = o.add<GameDialogs>();
        // Walks over the addresses of the fixture's pointers, so the loop fills the fields
        // themselves. A second call would turn them to the newer panels.
        for (auto [panel, label] : {std::pair{&success, "success"}, {&failed, "failed"}, {&timesup, "timesup"}}) {
            *panel = &scene().createObject(name + "/" + label);
            (*panel)->setActive(false);
        }
        dialogs.success = success;
        dialogs.failed = failed;
        dialogs.timesup = timesup;
        // Entered only once the panels are hidden and set on the component, so whatever runs on
        // entry finds it complete.
        scene().enter(o);
        return o;
    }
    // Lists every open panel rather than the first, so an outcome that opened two would give two
    // names and fail the comparison with one.
    [[nodiscard]] std::vector<std::string> shown() const {
        std::vector<std::string> out;
        for (const SceneObject* p : {success, failed, timesup})
            if (p && p->activeSelf()) out.push_back(p->name());
        return out;
    }
    // The component that ends the mission; the log lines name it as TestRecorder on "decider".
    const Component& by() const { return *decider->get<Recorder>(); }
};

TEST_F(MissionOutcomeWorld, OpensItsDialogOnTheMainCameraAndStopsTime) {
    struct Case {
        MissionOutcome outcome;
        const char* panel;
    };
    const Case cases[] = {{MissionOutcome::success(), "camera/success"},
                          {MissionOutcome::failure(), "camera/failed"},
                          {MissionOutcome::timeUp(), "camera/timesup"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outcome.name());
        // Each case gets a world of its own, because the one before has stopped time and opened a
        // panel.
        SetUp();
        dialogsObject("camera", "MainCamera");
        c.outcome.open(by());
        EXPECT_EQ(shown(), std::vector<std::string>{c.panel});
        EXPECT_EQ(world->time().timeScale, 0);
        EXPECT_EQ(gameLog().lines().size(), 0u) << gameLog().sinceSceneLoad();
        TearDown();
    }
}

// Nothing here is tagged MainCamera, so the panel can only be reached through the object given to
// on().
TEST_F(MissionOutcomeWorld, DialogsNamedByTheRuleAreUsedInsteadOfTheMainCamera) {
    SceneObject& own = dialogsObject("own", "Untagged");
    MissionOutcome::failure().on(&own).open(by());
    EXPECT_EQ(shown(), std::vector<std::string>{"own/failed"});
}

TEST_F(MissionOutcomeWorld, KeepingTimeLeavesGameTimeRunning) {
    dialogsObject("camera", "MainCamera");
    MissionOutcome::failure().keepingTime().open(by());
    EXPECT_EQ(shown(), std::vector<std::string>{"camera/failed"});
    EXPECT_EQ(world->time().timeScale, 1);
}

TEST_F(MissionOutcomeWorld, WithoutDialogsTheMissionStillEndsAndOneLineSaysWhy) {
    struct Case {
        const char* name;
        MissionOutcome outcome;
        const char* says;
    };
    const Case cases[] = {
        {"no main camera", MissionOutcome::success(),
         "TestRecorder on \"decider\": no GameDialogs on the object tagged \"MainCamera\" to open the success dialog"},
        {"reference not set", MissionOutcome::failure().on(nullptr),
         "TestRecorder on \"decider\": no GameDialogs (its object is not set) to open the failure dialog"},
        {"object without dialogs", MissionOutcome::timeUp(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // A copy, since the table is const and the last case can only name its object once the
        // world for this round exists.
        MissionOutcome outcome = c.outcome;
        std::string says = c.says;
        // An empty text marks that case: the bare object is made here, handed to on(), and the
        // expected line filled in.
        if (says.empty()) {
            SceneObject& bare = scene().createObject("bare");
            outcome = outcome.on(&bare);
            says = "TestRecorder on \"decider\": no GameDialogs on \"bare\" to open the time-up dialog";
        }
        outcome.open(by());
        EXPECT_EQ(world->time().timeScale, 0);
        // Comparing the whole list asks for exactly one line, so a repeated report fails as well
        // as a missing one.
        EXPECT_EQ(gameLog().lines(), std::vector<std::string>{says});
        TearDown();
    }
}

}  // namespace
}  // namespace hc::test
