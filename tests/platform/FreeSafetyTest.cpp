// No component is freed while code of it runs: a scene load asked for by a
// component (from a button, a call, a message, a hook or a sequence, inside
// or outside a frame) tears the old scene down, but its memory lasts until
// the code that asked has returned; and static Worlds end cleanly.
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "platform/core/ObjectPool.h"
#include "platform/ui/Button.h"
#include "tests/EngineTestSupport.h"

namespace hc::test {
namespace {

// Loads scene `to` from its operation and notes whether it was freed meanwhile.
class SceneSwitcher : public Component {
public:
    int to = 1;
    bool now = false;  // loadSceneNow instead of loadScene
    bool onDisableGoes = false;
    bool running = false;
    // Seen by the test after the component may be gone, so kept outside it.
    static inline int ranAfterLoad = 0;  // the operation went on after the load returned
    static inline int sceneAfterRequest = -2;
    static inline int freed = 0;
    static inline int freedWhileRunning = 0;

    ~SceneSwitcher() override {
        ++freed;
        if (running) ++freedWhileRunning;
    }
    void Go() {
        World& w = world();
        running = true;
        if (now) w.loadSceneNow(to);
        else
            w.loadScene(to);
        sceneAfterRequest = w.sceneIndex();
        ++ranAfterLoad;
        running = false;
    }
    void onDisable() override {
        if (onDisableGoes) Go();
    }
    Sequence GoThenWait() {
        Go();
        co_await wait(0);
    }
};
const Registration<SceneSwitcher> switcherReg("TestSceneSwitcher", [](ClassBuilder<SceneSwitcher>& c) {
    c.op("Go", &SceneSwitcher::Go);
    c.sequence("GoThenWait", &SceneSwitcher::GoThenWait);
});

struct Trigger {
    const char* name;
    bool inFrame;  // the load waits for the end of the frame it was asked in
    std::function<void(World&, SceneObject& host, SceneSwitcher&)> fire;
};
void PrintTo(const Trigger& t, std::ostream* os) { *os << t.name; }

class FreeSafety : public WorldFixture, public ::testing::WithParamInterface<Trigger> {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        SceneSwitcher::freed = 0;
        SceneSwitcher::freedWhileRunning = 0;
        SceneSwitcher::ranAfterLoad = 0;
        SceneSwitcher::sceneAfterRequest = -2;
    }
};

TEST_P(FreeSafety, ALoadAskedByAComponentNeverFreesItWhileItsCodeRuns) {
    const Trigger& t = GetParam();
    SceneObject& host = scene().createObject("Host");
    SceneSwitcher& sw = host.add<SceneSwitcher>();
    Button& button = host.add<Button>();
    button.operation = "Go";
    scene().createObject("Child", &host);
    scene().enter(host);
    frames(1);
    const ObjectRef hostRef = host.ref();

    t.fire(*world, host, sw);
    EXPECT_EQ(SceneSwitcher::sceneAfterRequest, t.inFrame ? -1 : 1)
        << t.name << (t.inFrame ? ": a load asked during a frame waits for its end" : ": loads at once");
    EXPECT_EQ(world->sceneIndex(), 1);
    EXPECT_EQ(SceneSwitcher::freedWhileRunning, 0) << t.name << ": freed while its operation ran";
    EXPECT_EQ(SceneSwitcher::ranAfterLoad, 1) << t.name;
    EXPECT_FALSE(hostRef.get()) << "the old scene's objects read as gone at once";
    frames(1);
    EXPECT_EQ(SceneSwitcher::freed, 1) << t.name << ": the old scene is freed by the end of the next frame";
}

INSTANTIATE_TEST_SUITE_P(Triggers, FreeSafety,
                         ::testing::Values(Trigger{"button press", false,
                                                   [](World&, SceneObject& host, SceneSwitcher&) {
                                                       std::string error;
                                                       ASSERT_TRUE(host.get<Button>()->press(&error)) << error;
                                                   }},
                                           Trigger{"operation call", false,
                                                   [](World&, SceneObject&, SceneSwitcher& sw) {
                                                       std::string error;
                                                       ASSERT_TRUE(sw.classInfo().operation("Go")->call(&sw, {}, error))
                                                           << error;
                                                   }},
                                           Trigger{"named message", false,
                                                   [](World&, SceneObject& host, SceneSwitcher&) {
                                                       host.child(0)->sendMessageUpwards("Go");
                                                   }},
                                           Trigger{"disable hook", false,
                                                   [](World&, SceneObject& host, SceneSwitcher& sw) {
                                                       sw.onDisableGoes = true;
                                                       host.setActive(false);
                                                   }},
                                           Trigger{"sequence started outside a frame", false,
                                                   [](World&, SceneObject&, SceneSwitcher& sw) {
                                                       ASSERT_TRUE(sw.startSequence("GoThenWait"));
                                                   }},
                                           Trigger{"immediate load asked during a frame", true,
                                                   [](World& w, SceneObject&, SceneSwitcher& sw) {
                                                       sw.now = true;
                                                       sw.invoke("Go", 0.01f);
                                                       w.frame();
                                                   }},
                                           Trigger{"immediate load from a button pressed in a hook", true,
                                                   [](World& w, SceneObject& host, SceneSwitcher& sw) {
                                                       sw.now = true;
                                                       host.get<Button>()->invoke("press", 0.01f);
                                                       w.frame();
                                                   }}),
                         [](const ::testing::TestParamInfo<Trigger>& info) {
                             std::string n;
                             for (const char* c = info.param.name; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) n += *c;
                             return n;
                         });

// Logs its removal; used in a World that lives in a static.
class ExitProbe : public Component {
public:
    void onDestroy() override { std::fputs("probe torn down with its scene\n", stderr); }
};
const Registration<ExitProbe> exitProbeReg("TestExitProbe", nullptr);

TEST(StaticWorld, AWorldKeptInAStaticEndsCleanlyAfterItLoadedATemplate) {
    // A fresh process, so that the static World is made before anything else
    // of the engine (the order a fuzzer or a tool gets).
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            static std::unique_ptr<World> world = [] {
                WorldOptions o;
                o.contentDir = HEROCITY_TEST_DIR "/content";
                return std::make_unique<World>(o);
            }();
            SceneObject* crate = world->instantiate(TemplateRef{"ScenarioCrate"}, Vec3(0), Quat(1, 0, 0, 0));
            if (!crate) std::abort();
            crate->add<ExitProbe>();
            std::exit(0);  // static destructors run now: the World's among them
        },
        ::testing::ExitedWithCode(0), "probe torn down with its scene");
}

}  // namespace
}  // namespace hc::test
