/*
 * Makes the recorder and holder components known to the class registry under string names, so
 * tests can reach their fields, ops and sequences by text, and defines the recorder's two timed
 * sequences.
 */
#include "tests/EngineTestSupport.h"

namespace hc::test {

// The wait comes before the log line, so the first tick lands at 0.5 s, the second at 1.0 s. The
// loop has no exit of its own.
Sequence Recorder::Ticker() {
    for (;;) {
        co_await wait(0.5f);
        journal.push_back(label + ":tick");
    }
}

Sequence Recorder::Countdown() {
    co_await wait(1.0f);
    journal.push_back(label + ":done");
}

static const Registration<Recorder> recorderReg("TestRecorder", [](ClassBuilder<Recorder>& c) {
    c.field("label", &Recorder::label);
    c.field("frames", &Recorder::frames);
    c.op("Ping", &Recorder::Ping);
    c.sequence("Ticker", &Recorder::Ticker);
    c.sequence("Countdown", &Recorder::Countdown);
});

static const Registration<Holder> holderReg("TestHolder", [](ClassBuilder<Holder>& c) {
    c.field("b", &Holder::b);
    c.field("i", &Holder::i);
    c.field("f", &Holder::f);
    c.field("s", &Holder::s);
    c.field("v", &Holder::v);
    c.field("c", &Holder::c);
    c.field("target", &Holder::target);
    c.field("recorder", &Holder::recorder);
    c.field("targets", &Holder::targets);
    c.field("prefab", &Holder::prefab);
    c.field("clip", &Holder::clip);
    c.op("Set", &Holder::Set);
    c.op("Toggle", &Holder::Toggle);
});

}  // namespace hc::test
