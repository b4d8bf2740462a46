/*
 * Tracks which clip an object is playing as a simple countdown. play sets the clip and its
 * remaining seconds, onFrame subtracts the frame time, and stop ends it at zero; both crossFade
 * forms lead to play.
 */
#include "platform/animation/ClipPlayer.h"

#include <algorithm>

#include "platform/core/ClassRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace hc {

namespace {

std::string clipList(const std::vector<std::string>& clips) {
    std::string out;
    for (const std::string& c : clips) out += (out.empty() ? "" : ", ") + c;
    return out.empty() ? "none" : out;
}

}  // namespace

float ClipPlayer::lengthOf(const std::string& clip) const {
    const auto it = std::find(clips.begin(), clips.end(), clip);
    // An entry missing from `lengths`, or one not above 0, counts as 1 second: with clips a and b
    // and lengths {0.8}, a lasts 0.8 and b lasts 1.
    const auto i = static_cast<std::size_t>(it - clips.begin());
    return i < lengths.size() && lengths[i] > 0 ? lengths[i] : 1.0f;
}

bool ClipPlayer::play(const std::string& clip) {
    // An unknown name leaves the running clip untouched.
    if (std::find(clips.begin(), clips.end(), clip) == clips.end()) {
        debugLog("ClipPlayer on \"" + object().path() + "\": no clip \"" + clip + "\" (clips: " + clipList(clips) +
                 ")");
        return false;
    }
    current_ = clip;
    // Playing the current clip again restarts its full countdown.
    remaining_ = lengthOf(clip);
    playing_ = true;
    return true;
}

bool ClipPlayer::crossFade(const std::string& clip, float seconds) {
    // The blend itself is only visual: the logic sees the new clip at once.
    (void)seconds;
    return play(clip);
}

void ClipPlayer::stop() {
    // current_ keeps its old name, so isPlaying must test playing_ as well.
    playing_ = false;
    remaining_ = 0;
}

bool ClipPlayer::isPlaying() const { return playing_; }

bool ClipPlayer::isPlaying(const std::string& clip) const { return playing_ && current_ == clip; }

void ClipPlayer::onEnable() {
    // Runs on every enable, so enabling the component again restarts this clip.
    if (!playOnStart.empty()) play(playOnStart);
}

void ClipPlayer::onFrame() {
    if (!playing_) return;
    remaining_ -= world().time().deltaTime;
    // Clips do not repeat; a caller wanting a loop must call play again.
    if (remaining_ <= 0) stop();
}

bool crossFade(SceneObject* o, const std::string& clip) {
    // A null object, a missing player and an unknown clip all give false.
    ClipPlayer* clips = o ? o->get<ClipPlayer>() : nullptr;
    return clips && clips->crossFade(clip);
}

namespace {

// A figure has one clip player: every clip its scene plays is listed there, since
// the game looks up the first one and a second one would never be played.
void checkOnePerObject(const ClipPlayer& player, std::vector<ContentError>& out) {
    const SceneObject& o = player.object();
    if (o.getByName("ClipPlayer") == &player) return;
    out.push_back(
        ContentError::about(player, "", "a second ClipPlayer on this object (only the first one is played)",
                            "list its clips in the first ClipPlayer of " + o.path() + " and remove this one"));
}

}  // namespace

static const Registration<ClipPlayer> registration("ClipPlayer", [](ClassBuilder<ClipPlayer>& c) {
    c.check(&checkOnePerObject);
    c.field("clips", &ClipPlayer::clips);
    c.field("lengths", &ClipPlayer::lengths);
    c.field("playOnStart", &ClipPlayer::playOnStart);
    c.op("play", &ClipPlayer::play);
    c.op("crossFade", &ClipPlayer::crossFade);
    c.op("stop", &ClipPlayer::stop);
});

}  // namespace hc
