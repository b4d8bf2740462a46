/*
 * Types a text into a label by chaining short routines, one per character. Each routine waits,
 * plays the sound, adds a character and starts its successor, while the shared counter l remembers
 * the position between them. When the text runs out, isMissionTyping is set, and the next routine
 * in the chain sees it and quits. Whoever starts a new typing must clear that flag first.
 */
#include "missions/Missions.h"

#include <algorithm>
#include <array>

#include "platform/core/ClassRegistry.h"
#include "platform/core/World.h"
#include "platform/services/SoundSource.h"
#include "platform/ui/Label.h"

namespace hc {

namespace {

constexpr float kStep = 0.1f;          // seconds per character
constexpr float kAfterTyping = 2;      // seconds from the end of typing to DeActiveUIlable
constexpr const char* kRoutine = "typing";

// Briefs by scene index, from 2 (the level selection shares level 1's) to 17.
const std::array<const char*, 16> kBriefs = {
    "Gangsters are causing trouble in the city. Take care of it.",
    "Gangsters are causing trouble in the city. Take care of it.",
    "Aliens ships have landed in the city. Two police officers are dead. Stop the Aliens.",
    "Zombies have killed two innocent people near Digital Beach. Kill them.",
    "Gangsters have attacked again. Two police officers are down. Knock out the Gangsters.",
    "Another case of Mafia Shooting. Two dead at Empire Park. Kill the Mafia Thugs.",
    "A women was kidnapped and her friend is dead. Tackle the Mafia Thugs responsible for kidnappings.",
    "Aliens activity in north region of city. Kill all aliens.",
    "Alien activity has been reported at Santa Bus Stand. Multiple casualties, kill all aliens.",
    "Zombies were seen killing people around the city. Protect the civilians and kill zombies.",
    "Zombies have killed multiple people. Eliminate all Zombies from city.",
    "Gangster have attacked the city with full force. Eliminate all targets ASAP.",
    "Monster class Aliens have attacked the city. Kill all monsters.",
    "Zombies spotted at multiple places in the city. Take out all the targets.",
    "Aliens have come to invade the city. Save the city and kill all aliens for once and all.",
    "Kill all the remaining zombies and restore the Peace to Big City.",
};
constexpr int kFirstBriefScene = 2;

}  // namespace

std::string Missions::briefFor(int index) {
    const int k = index - kFirstBriefScene;
    // Scene 2 gives entry 0 and scene 17 gives entry 15, the last. Scenes 1 and 18 fall outside
    // and get an empty string.
    if (k < 0 || k >= static_cast<int>(kBriefs.size())) return {};
    return kBriefs[static_cast<std::size_t>(k)];
}

void Missions::onStart() {
    const std::string brief = briefFor(world().sceneIndex());
    // In a scene without a brief the label is left untouched and no typing starts.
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

// The text is taken by value because the routine goes on after its caller has returned, and a
// reference could dangle across the wait.
Sequence Missions::typing(std::string text, float step, Source source) {
    // This is where the chain ends. The flag is true once typeFrom() has run out of characters, so
    // the routine started after that returns without waiting or playing a sound.
    if (isMissionTyping) co_return;
    co_await wait(step);
    if (SoundSource* s = audioSource.get()) s->playOneShot(clip);
    if (source == Source::First) missionOne(text);
    else missionTwo(text);
    // Started even after the last character, relying on the test at the top to stop. The same step
    // and source are passed along, so the pace and the text read from stay the same for the whole
    // chain.
    startTyping(text, step, source);
}

void Missions::missionOne(const std::string& text) { typeFrom(text, mission1); }
void Missions::missionTwo(const std::string& text) { typeFrom(text, mission2); }

void Missions::typeFrom(const std::string& tested, const std::string& read) {
    // The shorter of the two lengths is the limit, which keeps the index inside the text being
    // read. Counting from 0, the 41 characters of mission2 take 41 steps, or 4.1 s at 0.1 s each,
    // and the 42nd step finds the end. That closing step still plays the sound, since typing()
    // plays it before coming here.
    const int end = static_cast<int>(std::min(tested.size(), read.size()));
    if (l < 0 || l >= end) {
        isMissionTyping = true;
        // The call is made by name, using the same string that is registered as an operation
        // below, so the two have to be renamed together.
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
    // The cast picks the overload without arguments, as the bare name would be ambiguous.
    c.op("StartMissionMessage", static_cast<void (Missions::*)()>(&Missions::StartMissionMessage));
    c.op("DeActiveUIlable", &Missions::DeActiveUIlable);
});

}  // namespace hc
