// Timed sequences: waits, stop by name, time scale, disable and deactivation.
#include <algorithm>

#include "tests/EngineTestSupport.h"

namespace hc::test {
namespace {

// Checks how coroutine sequences and delayed calls are started, timed, stopped and ended on a
// component. The tests start some, step the world in frames of 1/60 s, then check entries in the
// recorder's static journal, frame numbers or flags. Countdown writes its entry after one second
// and Ticker writes one every half second, so the thresholds fall on frames 60 and 30. The later
// tests treat invoke and its repeating form the same way, with operations called by registered
// name.
class Sequences : public WorldFixture {
protected:
    int count(const std::string& entry) {
        return static_cast<int>(std::count(Recorder::journal.begin(), Recorder::journal.end(), entry));
    }
};

// Notes the frame number before, between and after two zero waits. It keeps bare pointers, so the
// vector and the world must outlive the running sequence.
Sequence stepper(std::vector<std::uint64_t>* frames, World* w) {
    frames->push_back(w->time().frameCount);
    co_await wait(0);
    frames->push_back(w->time().frameCount);
    co_await wait(0);
    frames->push_back(w->time().frameCount);
}

TEST_F(Sequences, RunsToItsFirstWaitAtOnceAndWaitZeroMeansNextFrame) {
    SceneObject& o = recorded("a");
    std::vector<std::uint64_t> seen;
    frames(1);
    // startSequence runs the body up to its first wait before returning, hence one entry already;
    // each wait(0) then costs one frame, giving n, n + 1 and n + 2.
    o.get<Recorder>()->startSequence(stepper(&seen, world.get()), "s");
    ASSERT_EQ(seen.size(), 1u);
    frames(2);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1], seen[0] + 1);
    EXPECT_EQ(seen[2], seen[0] + 2);
}

TEST_F(Sequences, ScaledWaitResumesOnTheFirstFrameAtOrPastTheDelay) {
    Recorder& r = *recorded("a").get<Recorder>();
    r.startSequence("Countdown");
    frames(59);
    EXPECT_EQ(count("a:done"), 0);
    frames(1);
    EXPECT_EQ(count("a:done"), 1);
}

TEST_F(Sequences, TimeScaleZeroFreezesWaitsButNotFrames) {
    Recorder& r = *recorded("a").get<Recorder>();
    r.startSequence("Countdown");
    frames(30);
    world->setTimeScale(0);
    // The half second waited before the freeze is kept, so 30 more frames after it complete the
    // second.
    frames(600);
    EXPECT_EQ(count("a:done"), 0);
    EXPECT_GT(r.frames, 600) << "per-frame steps keep running at time scale 0";
    world->setTimeScale(1);
    frames(30);
    EXPECT_EQ(count("a:done"), 1);
}

TEST_F(Sequences, RealtimeWaitIgnoresTheTimeScale) {
    Recorder& r = *recorded("a").get<Recorder>();
    bool done = false;
    auto seq = [](bool* d) -> Sequence {
        co_await waitRealtime(0.5f);
        *d = true;
    };
    world->setTimeScale(0);
    r.startSequence(seq(&done), "real");
    frames(29);
    EXPECT_FALSE(done) << "0.48 s of real time is not yet 0.5 s";
    // Two frames rather than one: 31 frames are about 0.517 s, clear of rounding at exactly 0.5 s.
    frames(2);
    EXPECT_TRUE(done);
}

TEST_F(Sequences, StopByNameStopsEveryCopyOnThatComponentOnly) {
    Recorder& a = *recorded("a").get<Recorder>();
    Recorder& b = *recorded("b").get<Recorder>();
    a.startSequence("Ticker");
    // A second copy under the same name, so 30 frames bring two ticks from a.
    a.startSequence("Ticker");
    b.startSequence("Ticker");
    frames(30);
    EXPECT_EQ(count("a:tick"), 2);
    a.stopSequence("Ticker");
    EXPECT_FALSE(a.isSequenceRunning("Ticker"));
    frames(30);
    EXPECT_EQ(count("a:tick"), 2);
    EXPECT_EQ(count("b:tick"), 2);
}

TEST_F(Sequences, DisabledComponentKeepsItsSequences) {
    Recorder& r = *recorded("a").get<Recorder>();
    r.startSequence("Ticker");
    r.setEnabled(false);
    frames(61);
    EXPECT_EQ(count("a:tick"), 2);
}

TEST_F(Sequences, DeactivatedOrDestroyedObjectEndsThem) {
    SceneObject& a = recorded("a");
    SceneObject& b = recorded("b");
    a.get<Recorder>()->startSequence("Ticker");
    b.get<Recorder>()->startSequence("Ticker");
    frames(30);
    a.setActive(false);
    // The object is gone after this, so b is not touched again and its ticks are read from the
    // journal.
    world->destroy(&b);
    frames(60);
    a.setActive(true);
    frames(60);
    EXPECT_EQ(count("a:tick"), 1) << "reactivation does not restart a sequence";
    EXPECT_EQ(count("b:tick"), 1);
}

TEST_F(Sequences, ResumeInStartOrder) {
    Recorder& a = *recorded("a").get<Recorder>();
    Recorder& b = *recorded("b").get<Recorder>();
    // b starts first although a was created first, so the result shows start order, not creation
    // order.
    b.startSequence("Countdown");
    a.startSequence("Countdown");
    frames(60);
    const auto ia = std::find(Recorder::journal.begin(), Recorder::journal.end(), "a:done");
    const auto ib = std::find(Recorder::journal.begin(), Recorder::journal.end(), "b:done");
    ASSERT_NE(ia, Recorder::journal.end());
    EXPECT_LT(ib, ia);
}

TEST_F(Sequences, InvokeCallsAnOperationLater) {
    Recorder& r = *recorded("a").get<Recorder>();
    r.invoke("Ping", 0.25f);
    // 14 frames are about 0.233 s, and the 15th reaches 0.25 s.
    frames(14);
    EXPECT_EQ(count("a:Ping"), 0);
    frames(1);
    EXPECT_EQ(count("a:Ping"), 1);
}

// Logs its calls; `Again` asks to be called again 0.25 s later, `Other` does not.
class Caller : public Component {
public:
    std::vector<std::string> calls;
    static inline int made = 0;  // every call of every Caller, readable after it is gone
    void Again() {
        ++made;
        calls.push_back("again@" + std::to_string(world().time().frameCount));
        invoke("Again", 0.25f);
    }
    void Other() {
        ++made;
        calls.push_back("other@" + std::to_string(world().time().frameCount));
    }
};
// invoke finds an operation by these names, so each one asked of a Caller must be registered here.
const Registration<Caller> callerReg("TestCaller", [](ClassBuilder<Caller>& c) {
    c.op("Again", &Caller::Again);
    c.op("Other", &Caller::Other);
});

class Invokes : public Sequences {
protected:
    Caller& caller() {
        SceneObject& o = scene().createObject("c");
        Caller& c = o.add<Caller>();
        scene().enter(o);
        frames(1);  // frame 1; invokes start from here
        return c;
    }
    using Calls = std::vector<std::string>;
};

TEST_F(Invokes, RepeatingCallsAfterTheDelayThenAtEveryIntervalUntilCancelled) {
    Caller& c = caller();
    // Counted from frame 1, 0.5 s is 30 frames, so the first call is on 31 and the next ones
    // follow 15 frames apart.
    c.invokeRepeating("Other", 0.5f, 0.25f);
    frames(60);
    EXPECT_EQ(c.calls, (Calls{"other@31", "other@46", "other@61"})) << "at 0.5 s, 0.75 s and 1 s";
    c.cancelInvoke("Other");
    frames(60);
    EXPECT_EQ(c.calls.size(), 3u) << "cancelled";
}

TEST_F(Invokes, AnInvokeAskedAgainFromItsOwnCallKeepsGoing) {
    Caller& c = caller();
    // Asked for on frame 1, so it runs on 16 and asks again for 31. There the second Other comes
    // first, as it was asked for back on frame 1.
    c.invoke("Again", 0.25f);
    c.invoke("Other", 0);     // the next frame
    c.invoke("Other", 0.5f);  // a second pending call of the same operation
    frames(31);
    EXPECT_EQ(c.calls, (Calls{"other@2", "again@16", "other@31", "again@31"}))
        << "calls due on one frame come in the order they were asked for";
    // Also drops the call that Again asked for from inside its run on frame 31.
    c.cancelInvoke("Again");
    frames(30);
    EXPECT_EQ(c.calls.size(), 4u);
}

TEST_F(Invokes, CancelWithoutANameCancelsEveryPendingCallAndNothingElse) {
    Caller& c = caller();
    Recorder& rec = c.object().add<Recorder>();
    rec.label = "r";
    rec.startSequence("Ticker");
    c.invoke("Other", 0.1f);
    c.invokeRepeating("Again", 0.1f, 0.1f);
    c.cancelInvoke();
    frames(60);
    EXPECT_TRUE(c.calls.empty());
    EXPECT_EQ(count("r:tick"), 2) << "other sequences of the object keep running";
}

TEST_F(Invokes, APendingCallOfARemovedComponentNeverComes) {
    Caller& c = caller();
    // The counter is static and keeps totals from earlier tests; the final check reads it because
    // c no longer exists by then.
    Caller::made = 0;
    c.invoke("Other", 0.001f);      // due on the next frame
    c.object().removeComponent(c);  // freed at that frame's end, after the calls would run
    frames(2);
    EXPECT_EQ(Caller::made, 0);
}

TEST_F(Sequences, AnOutcomeStartedOnceStaysSingleEvenWhenItsConditionHoldsAgain) {
    Recorder& r = *recorded("a").get<Recorder>();
    for (int i = 0; i < 5; ++i) {
        // The condition holds on every frame; the routine must run once.
        const bool started = r.startOnce("Countdown");
        EXPECT_EQ(started, i == 0);
        frames(1);
    }
    // Takes Countdown well past its one second, so the next refusal comes after it has ended.
    frames(120);
    EXPECT_FALSE(r.startOnce("Countdown")) << "not even after it has finished";
    EXPECT_EQ(count("a:done"), 1);
    // An unknown name starts nothing and reports false.
    EXPECT_FALSE(r.startOnce("NoSuchSequence"));
}

}  // namespace
}  // namespace hc::test
