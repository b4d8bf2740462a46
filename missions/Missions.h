#pragma once
// The mission brief typewriter on the mission card: when the scene starts it
// types this scene's brief into its text one character at a time, with a
// typing sound per character.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace hc {

class Label;
class SoundSource;

class Missions : public Component {
public:
    SoundClip clip;        // typing sound, once per character
    std::string mission1;  // this scene's brief, chosen when the component starts
    std::string mission2 = "Criminal is Breaking Out his Gang Members";
    int l = 0;                     // characters typed so far; never reset
    Ref<Label> missionTextMesh;    // where the text is typed
    Ref<SoundSource> audioSource;  // plays clip
    bool isMissionTyping = false;  // the typing has reached the end of its text

    void onStart() override;
    // Types mission2 at 0.1 s per character, continuing from the count typed so far.
    void StartMissionMessage();
    // Stops the typing and types `str` at `showtime` seconds per character.
    void StartMissionMessage(float showtime, std::string str);
    // Called 2 s after the typing ends; does nothing.
    void DeActiveUIlable();

private:
    enum class Source { First, Second };
    // One character every `step` scaled seconds, then a fresh routine for the next.
    Sequence typing(std::string text, float step, Source source);
    void startTyping(const std::string& text, float step, Source source);
    void showText();
    // Types character number l of mission1 / mission2, or ends the typing when
    // `text` (or the text read from) has no more.
    void missionOne(const std::string& text);
    void missionTwo(const std::string& text);
    void typeFrom(const std::string& tested, const std::string& read);
};

}  // namespace hc
