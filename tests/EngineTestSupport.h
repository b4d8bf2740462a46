#pragma once
// Small component classes and a world fixture shared by the engine tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/ClassRegistry.h"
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
    Sequence Ticker();  // logs "tick" every 0.5 s
    Sequence Countdown(); // waits 1 s, logs "done"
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
    void Toggle(bool on, float amount) { b = on; f = amount; }
};

struct WorldFixture : ::testing::Test {
    std::unique_ptr<World> world;
    void SetUp() override {
        Recorder::journal.clear();
        WorldOptions o;
        o.contentDir = HEROCITY_TEST_DIR "/content";
        world = std::make_unique<World>(o);
    }
    void TearDown() override { world.reset(); }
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
};

}  // namespace hc::test
