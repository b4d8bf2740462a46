#pragma once
// The listener volume and the record of every sound played (the scenario
// `played` query). Audible output is up to the window front-end.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Service.h"

namespace hc {

class Audio : public Service {
public:
    explicit Audio(World& world);

    // Listener volume 0..1 (0 mutes the game; values outside are clamped).
    [[nodiscard]] float listenerVolume() const { return volume_; }
    void setListenerVolume(float v);

    // Records a play of `clip` from a sound source on `source`.
    void recordPlay(const ObjectRef& source, const std::string& clip);
    void recordPlay(const ObjectRef& source, const std::string& clip, float volume);
    // Plays `clip` once at a world point (no source object).
    void playAtPoint(const std::string& clip, const Vec3& point, float volume = 1);
    // Times `clip` was played from sources on `source` since the scene loaded.
    [[nodiscard]] int played(const ObjectRef& source, const std::string& clip) const;
    // Plays at points since the scene loaded, by clip.
    [[nodiscard]] int playedAtPoint(const std::string& clip) const;

    struct Play {
        ObjectRef source;
        std::string clip;
        Vec3 point{0};                 // the source's position when played, or the world point
        float volume = 1;              // the source's volume (times the one-shot scale)
        const Scene* scene = nullptr;  // the scene running when it was played
    };
    // Plays since the scene loaded, oldest first (the window front-end may voice them).
    [[nodiscard]] const std::vector<Play>& plays() const { return plays_; }

    void sceneLoaded(World&, Scene&) override;

private:
    World& world_;
    float volume_ = 1;
    std::vector<Play> plays_;
};

}  // namespace hc
