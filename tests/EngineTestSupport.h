#pragma once
// Small component classes and a world fixture shared by the engine tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/ClassRegistry.h"
#include "platform/core/FlagRegistry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace hc::test {

// Records every lifecycle hook it sees into a shared journal.
class Recorder : public Component {
public:
    std::string label = "r";
    int frames = 0;
    static inline std::vector<std::string> journal;

    void onCreate() override { journal.push_back(label + ":create"); }
    void onEnable() override { journal.push_back(label + ":enable"); }
    void onDisable() override { journal.push_back(label + ":disable"); }
    void onStart() override { journal.push_back(label + ":start"); }
    void onFrame() override {
        ++frames;
        journal.push_back(label + ":frame");
    }
    void onAfterFrame() override { journal.push_back(label + ":after"); }
    void onDestroy() override { journal.push_back(label + ":destroy"); }
    void Ping() { journal.push_back(label + ":Ping"); }
    Sequence Ticker();     // logs "tick" every 0.5 s
    Sequence Countdown();  // waits 1 s, logs "done"
};

// A component with one field of every kind, for content and copy tests.
class Holder : public Component {
public:
    bool b = false;
    int i = 0;
    float f = 0;
    std::string s;
    Vec3 v{0};
    Color c{};
    ObjectRef target;
    Ref<Recorder> recorder;
    std::vector<ObjectRef> targets;
    TemplateRef prefab;
    SoundClip clip;
    void Set(int value) { i = value; }
    void Toggle(bool on, float amount) {
        b = on;
        f = amount;
    }
};

// A world for one test. Every class-level flag is back at its value at program
// load when the world starts and once the test is over, so no test sees
// another's flags. A fixture picks the content its world plays with
// `options()`: the engine's own test scenes (tests/content) unless it says
// otherwise, the game's own content with GameWorldFixture. A parameterised
// test derives from WorldFixtureOf<::testing::TestWithParam<P>>.
// A fresh program start as the tests make it: every class-level flag back at
// its program-load value and the Recorder journal empty. WorldFixture makes one
// before and after each test; a test that starts the program more than once
// (a second run on the same store, a replay beside the run) makes one before each.
inline void freshProgramStart() {
    Recorder::journal.clear();
    FlagRegistry::instance().restoreAll();
}
// A world with `o` on a fresh program start.
inline std::unique_ptr<World> freshWorld(const WorldOptions& o = {}) {
    freshProgramStart();
    return std::make_unique<World>(o);
}

template <class Base>
struct WorldFixtureOf : Base {
    std::unique_ptr<World> world;
    void SetUp() override { start(options()); }
    void TearDown() override {
        world.reset();
        freshProgramStart();
    }
    [[nodiscard]] virtual WorldOptions options() const {
        WorldOptions o;
        o.contentDir = HEROCITY_TEST_DIR "/content";
        return o;
    }
    // A fresh world with `o` in place of the current one, flags restored first.
    void start(const WorldOptions& o) {
        world.reset();
        world = freshWorld(o);
    }
    Scene& scene() { return world->scene(); }
    // Builds an object with a Recorder and enters it into the running scene.
    SceneObject& recorded(const std::string& label, SceneObject* parent = nullptr, bool enter = true) {
        SceneObject& o = scene().createObject(label, parent);
        o.add<Recorder>().label = label;
        if (enter) scene().enter(o);
        return o;
    }
    void frames(int n) {
        for (int k = 0; k < n; ++k) world->frame();
    }
    // As many frames as `s` seconds of frame steps.
    void seconds(float s) { frames(static_cast<int>(s / world->frameStep() + 0.5f)); }
};

using WorldFixture = WorldFixtureOf<::testing::Test>;

// A world on the game's own content (content/).
template <class Base>
struct GameWorldFixtureOf : WorldFixtureOf<Base> {
    [[nodiscard]] WorldOptions options() const override { return {}; }
};
using GameWorldFixture = GameWorldFixtureOf<::testing::Test>;

}  // namespace hc::test
