// Input latching (taps, back key, touches, accelerometer, live pointer) and
// the joystick kit's events, in a real World with the real services.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/kits/JoystickKit.h"
#include "platform/services/Input.h"
#include "tests/EngineTestSupport.h"

namespace hc::test {
namespace {

// What a component saw of the input in one of its frames.
struct Seen {
    std::uint64_t frame;
    // down and up are edges, true in a single frame, while held is a state. A tap reads down and
    // held in its first frame; in its second, up is true and held is already false.
    bool down, up, held, backDown, backUp;
    Vec2 pointer;
    int touches;
    Vec3 accel;
};

// Takes one snapshot per onFrame, so seen[k] is the k-th frame since the probe entered the scene.
// The tests index by that count, and frames run before any input was queued count too.
class InputProbe : public Component {
public:
    std::vector<Seen> seen;
    void onFrame() override {
        const Input& in = world().service<Input>();
        // Aggregate initialisation: the values must stay in the member order of Seen. Two swapped
        // bools would still compile and only show up as wrong test results.
        seen.push_back({world().time().frameCount, in.pointerDown(), in.pointerUp(), in.pointerHeld(), in.backKeyDown(),
                        in.backKeyUp(), in.pointerPosition(), in.touchCount(), in.acceleration()});
    }
};

// Records joystick events into a journal shared by all listeners ("label:name:move:x,y").
class JoyListener : public Component {
public:
    // Read when an event is recorded, not when the handler subscribes, so a label set later still
    // names the entries.
    std::string label = "j";
    // Static, so that entries of several listeners stand in one list in the order they were
    // called, and remain readable after a listener is freed.
    static inline std::vector<std::string> journal;
    static inline std::function<void(JoyListener&, const StickEvent&)> onEvent;  // test hook
    // Kept so that a handler can cancel its own subscriptions through the kit while an event is
    // being delivered.
    int moveToken = 0, endToken = 0;
    void onCreate() override {
        JoystickKit& kit = world().service<JoystickKit>();
        // Deliberately no unsubscribe in onDestroy: the kit must notice removal itself.
        moveToken = kit.onMove(this, [this](const StickEvent& e) { record("move", e); });
        endToken = kit.onMoveEnd(this, [this](const StickEvent& e) { record("end", e); });
    }
    // Formats the axes with two decimals so that whole journals compare as text: listener "a"
    // hearing stick "move" at (0.5, -1) adds "a:move:move:0.50,-1.00".
    void record(const char* what, const StickEvent& e) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.2f,%.2f", e.axes.x, e.axes.y);
        journal.push_back(label + ":" + e.name + ":" + what + ":" + buf);
        // Runs after the entry is written, so the event that triggers the hook is in the journal
        // even if the hook unsubscribes this listener.
        if (onEvent) onEvent(*this, e);
    }
};

const Registration<InputProbe> probeReg("TestInputProbe", nullptr);
// The label is a registered field so that scene JSON can set it; the scene load test tells the new
// listener from the old one by it.
const Registration<JoyListener> joyReg("TestJoyListener",
                                       [](ClassBuilder<JoyListener>& c) { c.field("label", &JoyListener::label); });

class InputTest : public WorldFixture {
protected:
    // The component is added before the object enters the scene, so the next frame run is the
    // probe's seen[0].
    InputProbe& probe() {
        SceneObject& o = scene().createObject("probe");
        InputProbe& p = o.add<InputProbe>();
        scene().enter(o);
        return p;
    }
    Input& input() { return world->service<Input>(); }
};

// Frame 0 runs before the tap is queued. Frame 1 then shows down and held, frame 2 shows up, and
// frame 3 shows neither.
TEST_F(InputTest, TapIsDownInTheNextFrameAndUpInTheOneAfter) {
    InputProbe& p = probe();
    frames(1);
    input().queueTap({120, 45});
    EXPECT_FALSE(input().pointerDown()) << "a queued tap must not show before the next frame";
    frames(3);
    ASSERT_EQ(p.seen.size(), 4u);
    EXPECT_FALSE(p.seen[0].down);
    EXPECT_TRUE(p.seen[1].down);
    EXPECT_FALSE(p.seen[1].up);
    EXPECT_TRUE(p.seen[1].held);
    EXPECT_FALSE(p.seen[2].down);
    EXPECT_TRUE(p.seen[2].up);
    EXPECT_FALSE(p.seen[2].held);
    EXPECT_FALSE(p.seen[3].down);
    EXPECT_FALSE(p.seen[3].up);
    // Starts at 1 because frame 0 came before the tap. The position outlasts the tap: frame 3 has
    // no press but still reads (120, 45).
    for (int k = 1; k < 4; ++k) EXPECT_EQ(p.seen[k].pointer, Vec2(120, 45)) << "frame " << k;
    // The per-frame edges are cleared at the end of the frame.
    EXPECT_FALSE(input().pointerDown());
    EXPECT_FALSE(input().pointerUp());
}

// A tap takes two frames and the next one waits for it: down and up of the first in frames 0 and
// 1, of the second in frames 2 and 3, and frame 4 is idle.
TEST_F(InputTest, QueuedTapsPlayOneAfterTheOther) {
    InputProbe& p = probe();
    input().queueTap({1, 1});
    input().queueTap({2, 2});
    frames(5);
    ASSERT_EQ(p.seen.size(), 5u);
    EXPECT_TRUE(p.seen[0].down);
    EXPECT_EQ(p.seen[0].pointer, Vec2(1, 1));
    EXPECT_TRUE(p.seen[1].up);
    EXPECT_TRUE(p.seen[2].down);
    EXPECT_EQ(p.seen[2].pointer, Vec2(2, 2));
    EXPECT_TRUE(p.seen[3].up);
    EXPECT_FALSE(p.seen[4].down || p.seen[4].up);
}

// The platform is switched after two frames, so seen[0] belongs to the first tap and seen[2] and
// seen[3] to the second. On Android the touch counts in both the down and the up frame.
TEST_F(InputTest, TapIsAlsoATouchOnAndroidOnly) {
    InputProbe& p = probe();
    input().queueTap({5, 5});
    frames(2);
    EXPECT_EQ(p.seen[0].touches, 0);
    world->setAndroid(true);
    input().queueTap({5, 5});
    frames(2);
    EXPECT_EQ(p.seen[2].touches, 1);
    EXPECT_EQ(p.seen[3].touches, 1);
}

TEST_F(InputTest, BackKeyDownThenUpOnConsecutiveFrames) {
    InputProbe& p = probe();
    input().queueBackKey();
    frames(3);
    ASSERT_EQ(p.seen.size(), 3u);
    EXPECT_TRUE(p.seen[0].backDown);
    EXPECT_FALSE(p.seen[0].backUp);
    EXPECT_FALSE(p.seen[1].backDown);
    EXPECT_TRUE(p.seen[1].backUp);
    EXPECT_FALSE(p.seen[2].backDown || p.seen[2].backUp);
}

// The touch and the acceleration are both set after frame 0. Frame 1 sees both; in frame 2 the
// touch is gone, while the acceleration stays until it is set again.
TEST_F(InputTest, RawTouchLastsOneFrameAndAccelerationFromTheNextFrameOn) {
    InputProbe& p = probe();
    frames(1);
    input().queueTouch({3, TouchPhase::Moved, {7, 8}});
    input().setAcceleration({0.5f, 0, -0.5f});
    // Reads the resting value even though a new one was just set: a change shows only once a frame
    // has latched it, so all code within a frame sees the same input.
    EXPECT_EQ(input().acceleration(), Vec3(0, 0, -1));
    frames(2);
    EXPECT_EQ(p.seen[0].accel, Vec3(0, 0, -1));
    EXPECT_EQ(p.seen[1].touches, 1);
    EXPECT_EQ(p.seen[1].accel, Vec3(0.5f, 0, -0.5f));
    EXPECT_EQ(p.seen[2].touches, 0);
    EXPECT_EQ(p.seen[2].accel, Vec3(0.5f, 0, -0.5f));
}

// Press and release both arrive before frame 0, yet neither edge may be lost: down shows in frame
// 0, up in frame 1, and frame 2 is idle at the last position, (11, 10).
TEST_F(InputTest, LivePointerKeepsAClickBetweenFrames) {
    InputProbe& p = probe();
    input().setPointer({10, 10}, true);
    input().setPointer({11, 10}, false);  // down and up before the frame runs
    frames(3);
    EXPECT_TRUE(p.seen[0].down);
    EXPECT_TRUE(p.seen[1].up);
    EXPECT_FALSE(p.seen[2].down || p.seen[2].up || p.seen[2].held);
    EXPECT_EQ(p.seen[2].pointer, Vec2(11, 10));
    // This time there is no release, so frame 3 has the down edge and held, and frame 4 has held
    // alone.
    input().setPointer({20, 20}, true);
    frames(2);
    EXPECT_TRUE(p.seen[3].down && p.seen[3].held);
    EXPECT_TRUE(!p.seen[4].down && p.seen[4].held);
}

// --- joystick kit -----------------------------------------------------------

class JoystickTest : public WorldFixture {
protected:
    // The journal and the hook are static and outlive each test's World, so whatever an earlier
    // test left must go before this one starts.
    void SetUp() override {
        WorldFixture::SetUp();
        JoyListener::journal.clear();
        JoyListener::onEvent = nullptr;
    }
    void TearDown() override {
        // The hook may capture locals of the test body, which no longer exist here. It is dropped
        // before the base class tears down, so that no late event can reach it.
        JoyListener::onEvent = nullptr;
        WorldFixture::TearDown();
    }
    JoyListener& listener(const std::string& label) {
        SceneObject& o = scene().createObject(label);
        JoyListener& l = o.add<JoyListener>();
        l.label = label;
        scene().enter(o);
        return l;
    }
    // Looked up on every call, so it follows `world` when a test replaces it; a stored reference
    // would dangle.
    JoystickKit& kit() { return world->service<JoystickKit>(); }
    using Journal = std::vector<std::string>;
};

// Each axis is clamped by itself, so (0.5, -2) becomes (0.5, -1) and is not scaled as a vector.
// Three held frames give three moves; the three frames after the release give one end, with zero
// axes.
TEST_F(JoystickTest, MoveEveryFrameWhileHeldThenOneMoveEnd) {
    listener("a");
    kit().hold("move", {0.5f, -2.0f});  // y clamped to -1
    EXPECT_FALSE(kit().held("move")) << "a hold takes effect next frame";
    frames(3);
    EXPECT_TRUE(kit().held("move"));
    EXPECT_EQ(kit().axes("move"), Vec2(0.5f, -1.0f));
    kit().release("move");
    frames(3);
    EXPECT_EQ(JoyListener::journal, (Journal{"a:move:move:0.50,-1.00", "a:move:move:0.50,-1.00",
                                             "a:move:move:0.50,-1.00", "a:move:end:0.00,0.00"}));
    EXPECT_FALSE(kit().held("move"));
    EXPECT_EQ(kit().axes("move"), Vec2(0));
}

// The release of one stick and the hold of another land in the same frame. The comparison also
// fixes their order: the end of "look" comes before the first move of "move".
TEST_F(JoystickTest, EventsCarryTheJoystickName) {
    listener("a");
    kit().hold("look", {0, 1});
    frames(1);
    kit().release("look");
    kit().hold("move", {1, 0});
    frames(1);
    EXPECT_EQ(JoyListener::journal,
              (Journal{"a:look:move:0.00,1.00", "a:look:end:0.00,0.00", "a:move:move:1.00,0.00"}));
}

// Both requests are made before a frame runs. The release must not cancel the hold: over three
// frames exactly one move and one end come out.
TEST_F(JoystickTest, HoldAndReleaseBetweenFramesStillMovesOnce) {
    listener("a");
    kit().hold("move", {1, 1});
    kit().release("move");
    frames(3);
    EXPECT_EQ(JoyListener::journal, (Journal{"a:move:move:1.00,1.00", "a:move:end:0.00,0.00"}));
}

TEST_F(JoystickTest, DestroyedSubscriberIsNotCalled) {
    listener("a");
    JoyListener& b = listener("b");
    kit().hold("move", {0, 1});
    frames(1);
    world->destroy(&b.object());  // removed at the end of the next frame
    frames(1);
    // Drops everything heard up to the frame that removed b, so the two entries expected below are
    // those of a alone, one per frame.
    JoyListener::journal.clear();
    frames(2);  // b is freed; the kit must not call into it
    EXPECT_EQ(JoyListener::journal, (Journal{"a:move:move:0.00,1.00", "a:move:move:0.00,1.00"}));
}

// The object stays alive and only the component goes, so a kit that looked just at the object
// would still call the removed listener.
TEST_F(JoystickTest, RemovedComponentOnALiveObjectIsNotCalled) {
    JoyListener& a = listener("a");
    SceneObject& obj = a.object();
    kit().hold("move", {0, 1});
    obj.removeComponent(a);
    frames(3);
    EXPECT_TRUE(JoyListener::journal.empty());
}

// One frame is spent disabled and one on an inactive object. The stick is held throughout, so the
// third frame brings its ordinary move; the two missed ones are not made up for.
TEST_F(JoystickTest, DisabledOrInactiveSubscriberIsSkippedUntilLiveAgain) {
    JoyListener& a = listener("a");
    kit().hold("move", {1, 0});
    a.setEnabled(false);
    frames(1);
    a.setEnabled(true);
    a.object().setActive(false);
    frames(1);
    EXPECT_TRUE(JoyListener::journal.empty());
    a.object().setActive(true);
    frames(1);
    EXPECT_EQ(JoyListener::journal, (Journal{"a:move:move:1.00,0.00"}));
}

TEST_F(JoystickTest, SubscribeAndUnsubscribeFromInsideAHandler) {
    JoyListener& a = listener("a");
    listener("b");
    int extra = 0;
    // On a's first event: unsubscribe a (both tokens) and add many subscriptions
    // (forcing the list to grow while it is being walked).
    JoyListener::onEvent = [&](JoyListener& l, const StickEvent&) {
        // The hook is shared by all listeners, so b's events come here too and must change
        // nothing.
        if (l.label != "a") return;
        kit().unsubscribe(l.moveToken);
        kit().unsubscribe(l.endToken);
        // The null owner ties these handlers to no component. They hold `extra` by reference, so
        // it has to outlive the last frame run in this test.
        for (int k = 0; k < 64; ++k) kit().onMove(nullptr, [&](const StickEvent&) { ++extra; });
    };
    kit().hold("move", {1, 0});
    frames(1);
    EXPECT_EQ(JoyListener::journal, (Journal{"a:move:move:1.00,0.00", "b:move:move:1.00,0.00"}));
    EXPECT_EQ(extra, 0) << "new subscriptions hear from the next event on";
    frames(1);
    // The second frame calls each of the 64 new handlers once. Of the two listeners only b is
    // still subscribed, which makes three journal entries in total: a, b, b.
    EXPECT_EQ(extra, 64);
    EXPECT_EQ(JoyListener::journal.back(), "b:move:move:1.00,0.00");
    EXPECT_EQ(JoyListener::journal.size(), 3u);
    (void)a;
}

TEST_F(JoystickTest, SceneLoadDropsOldSubscriptionsAndReleasesSticks) {
    // A content directory with one scene holding a listener.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("herocity-joy-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "scenes");
    std::filesystem::create_directories(dir / "templates");
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before a World reads it.
    std::ofstream(dir / "scenes" / "mainmenu.json")
        << R"({"objects": [{"name": "L", "components": [{"class": "TestJoyListener", "label": "new"}]}]})";
    // The fixture's World is destroyed first; assigning the new one directly would build it while
    // the old one still existed.
    world.reset();
    WorldOptions o;
    o.contentDir = dir;
    world = std::make_unique<World>(o);

    listener("old");
    kit().hold("move", {1, 0});
    frames(1);
    ASSERT_TRUE(world->loadScene("mainmenu")) << (world->loadErrors().empty() ? "" : world->loadErrors()[0]);
    EXPECT_FALSE(kit().held("move"));
    // Removes the move that "old" heard before the load, so that any entry seen next was caused by
    // the load or came after it.
    JoyListener::journal.clear();
    frames(2);
    EXPECT_TRUE(JoyListener::journal.empty()) << "the sticks are let go without events";
    kit().hold("move", {0, 1});
    frames(1);
    EXPECT_EQ(JoyListener::journal, (Journal{"new:move:move:0.00,1.00"}));
    // The World goes before the directory it was given as its content.
    world.reset();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace hc::test
