// Timed sequences: waits, stop by name, time scale, disable and deactivation.
#include <algorithm>

#include "tests/EngineTestSupport.h"

namespace hc::test {
namespace {

class Sequences : public WorldFixture {
protected:
    // Matches whole entries only. The journal is shared by all recorders, so the name before the
    // colon tells whose entry it is.
    int count(const std::string& entry) {
        return static_cast<int>(std::count(Recorder::journal.begin(), Recorder::journal.end(), entry));
    }
};

// Notes the frame number at the start and after each of two waits, so three entries mean it ran to
// its end. It writes through pointers, so the vector and the world must outlive it.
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
    o.get<Recorder>()->startSequence(stepper(&seen, world.get()), "s");
    // No frame has run since the start, so the first entry was written inside startSequence
    // itself.
    ASSERT_EQ(seen.size(), 1u);
    frames(2);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1], seen[0] + 1);
    EXPECT_EQ(seen[2], seen[0] + 2);
}

// The countdown ends on its 60th frame: nothing after 59, done after one more.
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
    // Ten times the frames the countdown needs, so any scaled time leaking through would finish
    // it.
    frames(600);
    EXPECT_EQ(count("a:done"), 0);
    EXPECT_GT(r.frames, 600) << "per-frame steps keep running at time scale 0";
    world->setTimeScale(1);
    // The 30 frames before the freeze still count: 30 + 30 makes the 60 needed.
    frames(30);
    EXPECT_EQ(count("a:done"), 1);
}

TEST_F(Sequences, RealtimeWaitIgnoresTheTimeScale) {
    Recorder& r = *recorded("a").get<Recorder>();
    bool done = false;
    // The flag comes in as a parameter, which the coroutine keeps a copy of; a capture would live
    // in the lambda object instead.
    auto seq = [](bool* d) -> Sequence {
        co_await waitRealtime(0.5f);
        *d = true;
    };
    world->setTimeScale(0);
    r.startSequence(seq(&done), "real");
    frames(29);  // 29/60 s of real time: not yet (a wait that returns at once fails here)
    EXPECT_FALSE(done);
    // 31 frames are about 0.517 s, past the 0.5 s asked for, with one frame to spare for rounding.
    frames(2);
    EXPECT_TRUE(done);
}

TEST_F(Sequences, StopByNameStopsEveryCopyOnThatComponentOnly) {
    Recorder& a = *recorded("a").get<Recorder>();
    Recorder& b = *recorded("b").get<Recorder>();
    a.startSequence("Ticker");
    a.startSequence("Ticker");
    b.startSequence("Ticker");
    frames(30);
    // Two copies with one tick each, which shows that starting the same name again adds a copy and
    // does not replace the first.
    EXPECT_EQ(count("a:tick"), 2);
    a.stopSequence("Ticker");
    EXPECT_FALSE(a.isSequenceRunning("Ticker"));
    frames(30);
    EXPECT_EQ(count("a:tick"), 2);
    // The sequence on b has its second tick by frame 60, so the stop on a did not reach it.
    EXPECT_EQ(count("b:tick"), 2);
}

TEST_F(Sequences, DisabledComponentKeepsItsSequences) {
    Recorder& r = *recorded("a").get<Recorder>();
    r.startSequence("Ticker");
    r.setEnabled(false);
    frames(61);
    EXPECT_EQ(count("a:tick"), 2);
}

// Each sequence ticks once before its object is switched off or destroyed. The 120 frames after
// that would bring more ticks if either were still running.
TEST_F(Sequences, DeactivatedOrDestroyedObjectEndsThem) {
    SceneObject& a = recorded("a");
    SceneObject& b = recorded("b");
    a.get<Recorder>()->startSequence("Ticker");
    b.get<Recorder>()->startSequence("Ticker");
    frames(30);
    a.setActive(false);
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
    // Started in the opposite order to the objects' creation, so that creation order cannot pass
    // for start order.
    b.startSequence("Countdown");
    a.startSequence("Countdown");
    frames(60);
    const auto ia = std::find(Recorder::journal.begin(), Recorder::journal.end(), "a:done");
    const auto ib = std::find(Recorder::journal.begin(), Recorder::journal.end(), "b:done");
    ASSERT_NE(ia, Recorder::journal.end());
    // Also fails when b's entry is missing, since ib is then the end and cannot lie before ia.
    EXPECT_LT(ib, ia);
}

TEST_F(Sequences, InvokeCallsAnOperationLater) {
    Recorder& r = *recorded("a").get<Recorder>();
    r.invoke("Ping", 0.25f);
    // 0.25 s is 15 frames of 1/60 s: not yet after 14, called on the next.
    frames(14);
    EXPECT_EQ(count("a:Ping"), 0);
    frames(1);
    EXPECT_EQ(count("a:Ping"), 1);
}

TEST_F(Sequences, AnOutcomeStartedOnceStaysSingleEvenWhenItsConditionHoldsAgain) {
    Recorder& r = *recorded("a").get<Recorder>();
    for (int i = 0; i < 5; ++i) {
        // The condition holds on every frame; the routine must run once.
        const bool started = r.startOnce("Countdown");
        EXPECT_EQ(started, i == 0);
        frames(1);
    }
    // With the 5 frames above this makes 125, enough for a second countdown of 60 to show up in
    // the count.
    frames(120);
    EXPECT_FALSE(r.startOnce("Countdown")) << "not even after it has finished";
    EXPECT_EQ(count("a:done"), 1);
    // A name that no sequence answers to also gives false, so false alone does not mean that it
    // ran before.
    EXPECT_FALSE(r.startOnce("NoSuchSequence"));
}

}  // namespace
}  // namespace hc::test
