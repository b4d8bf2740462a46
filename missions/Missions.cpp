/*
 * Types text as a chain of short routines: each waits one step, plays the sound, adds one
 * character and starts its successor. The chain shares the cursor l and ends through
 * isMissionTyping, which must be cleared before a new typing starts.
 */
#include "missions/Missions.h"

#include <algorithm>

#include "flow/SceneTraits.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/World.h"
#include "platform/services/SoundSource.h"
#include "platform/ui/Label.h"

namespace hc {

namespace {

constexpr float kStep = 0.1f;      // seconds per character
constexpr float kAfterTyping = 2;  // seconds from the end of typing to DeActiveUIlable
constexpr const char* kRoutine = "typing";

}  // namespace

void Missions::onStart() {
    const std::string& brief = SceneTraits::of(world()).brief;
    // Without a brief nothing is touched, so the text object is not switched on here.
    if (brief.empty()) return;
    mission1 = brief;
    stopAllSequences();
    showText();
    isMissionTyping = false;
    startTyping(mission1, kStep, Source::First);
}

void Missions::StartMissionMessage() {
    showText();
    isMissionTyping = false;
    startTyping(mission2, kStep, Source::Second);
}

void Missions::StartMissionMessage(float showtime, std::string str) {
    stopAllSequences();
    showText();
    isMissionTyping = false;
    startTyping(str, showtime, Source::First);
}

void Missions::DeActiveUIlable() {}

void Missions::showText() {
    if (Label* text = missionTextMesh.get()) text->object().setActive(true);
}

void Missions::startTyping(const std::string& text, float step, Source source) {
    startSequence(typing(text, step, source), kRoutine);
}

// `text` is taken by value because the routine outlives the call that started it.
Sequence Missions::typing(std::string text, float step, Source source) {
    if (isMissionTyping) co_return;
    co_await wait(step);
    if (SoundSource* s = audioSource.get()) s->playOneShot(clip);
    if (source == Source::First) missionOne(text);
    else
        missionTwo(text);
    // Started even after the last character; that extra routine leaves at the flag test above.
    startTyping(text, step, source);
}

void Missions::missionOne(const std::string& text) { typeFrom(text, mission1); }
void Missions::missionTwo(const std::string& text) { typeFrom(text, mission2); }

void Missions::typeFrom(const std::string& tested, const std::string& read) {
    // The shorter text sets the end, which keeps the index valid in `read`. With lengths 5 and 8,
    // characters 0 to 4 are typed and the call with l at 5 ends the typing. The negative test is
    // needed because l is signed and a registered field.
    const int end = static_cast<int>(std::min(tested.size(), read.size()));
    if (l < 0 || l >= end) {
        isMissionTyping = true;
        invoke("DeActiveUIlable", kAfterTyping);
        return;
    }
    if (Label* label = missionTextMesh.get()) label->text += read[static_cast<std::size_t>(l)];
    ++l;
}

static const Registration<Missions> registration("Missions", [](ClassBuilder<Missions>& c) {
    c.field("clip", &Missions::clip);
    c.field("mission1", &Missions::mission1);
    c.field("mission2", &Missions::mission2);
    c.field("l", &Missions::l);
    c.field("missionTextMesh", &Missions::missionTextMesh);
    c.field("audioSource", &Missions::audioSource);
    c.field("isMissionTyping", &Missions::isMissionTyping);
    c.op("StartMissionMessage", static_cast<void (Missions::*)()>(&Missions::StartMissionMessage));
    c.op("DeActiveUIlable", &Missions::DeActiveUIlable);
});

}  // namespace hc
