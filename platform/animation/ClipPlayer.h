#pragma once
// Plays named animation clips on an object (the clip-animated hero): play,
// cross-fade, stop. The scenario `clip` query reads the clip last played.
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace hc {

class ClipPlayer final : public Component {
public:
    std::vector<std::string> clips;  // clip names this object has
    std::vector<float> lengths;      // seconds, parallel to clips (1 s when missing)
    std::string playOnStart;         // clip started when it becomes active ("" none)

    // Plays `clip` from its start; false (logged) when the object has no such clip.
    bool play(const std::string& clip);
    // Blends to `clip` over `seconds`; the clip counts as playing at once.
    bool crossFade(const std::string& clip, float seconds = 0.3f);
    void stop();
    [[nodiscard]] bool isPlaying() const;
    [[nodiscard]] bool isPlaying(const std::string& clip) const;
    // The clip last played or cross-faded ("" when none).
    [[nodiscard]] const std::string& currentClip() const { return current_; }

    void onEnable() override;
    void onFrame() override;

private:
    [[nodiscard]] float lengthOf(const std::string& clip) const;
    std::string current_;
    float remaining_ = 0;
    bool playing_ = false;
};

// Cross-fades to `clip` on the ClipPlayer of `o`; nothing (false) when there is
// no object or it has no ClipPlayer.
bool crossFade(SceneObject* o, const std::string& clip);

}  // namespace hc
