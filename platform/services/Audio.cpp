/*
 * Keeps the listener volume and a log of plays, each tagged with the scene it was made in. Both
 * ways of playing append to plays_, the counting queries scan it, and a scene load trims it.
 */
#include "platform/services/Audio.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace hc {

Audio::Audio(World& world) : world_(world) {}

void Audio::setListenerVolume(float v) {
    // Written as a negated test because NaN fails every comparison and would slip past v < 0.
    if (!(v >= 0)) v = 0;  // negative or NaN
    if (v > 1) v = 1;
    volume_ = v;
}

void Audio::recordPlay(const ObjectRef& source, const std::string& clip) { recordPlay(source, clip, 1); }

void Audio::recordPlay(const ObjectRef& source, const std::string& clip, float volume) {
    Play p;
    p.source = source;
    p.clip = clip;
    // Copied now, so later movement does not alter the record; without a live source the point
    // stays at its default.
    if (const SceneObject* o = source.get()) p.point = o->position();
    p.volume = volume;
    p.scene = &world_.scene();
    plays_.push_back(std::move(p));
}

void Audio::playAtPoint(const std::string& clip, const Vec3& point, float volume) {
    Play p;
    p.clip = clip;
    p.point = point;
    p.volume = volume;
    p.scene = &world_.scene();
    plays_.push_back(std::move(p));
}

int Audio::played(const ObjectRef& source, const std::string& clip) const {
    return static_cast<int>(std::count_if(plays_.begin(), plays_.end(), [&](const Play& p) {
        return !p.source.empty() && p.source == source && p.clip == clip;
    }));
}

int Audio::playedAtPoint(const std::string& clip) const {
    // An empty source marks a point play, so recordPlay with an empty reference is counted here
    // too.
    return static_cast<int>(
        std::count_if(plays_.begin(), plays_.end(), [&](const Play& p) { return p.source.empty() && p.clip == clip; }));
}

// Scene pointers are only compared, never followed, so the old scene may already be gone.
void Audio::sceneLoaded(World&, Scene& scene) {
    // The new scene's objects were entered before this hook: plays they made
    // then (sources that play on start) belong to the new scene and are kept.
    plays_.erase(std::remove_if(plays_.begin(), plays_.end(), [&](const Play& p) { return p.scene != &scene; }),
                 plays_.end());
}

static const ServiceRegistration<Audio> reg(50);

}  // namespace hc
