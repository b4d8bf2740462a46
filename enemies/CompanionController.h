#pragma once
// The companion: a stationary ally that strikes at every enemy standing within
// that enemy's stopping distance. Its strikes are animation and sound only.
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/navigation/NavAgent.h"
#include "platform/services/SoundSource.h"

namespace hc {

class CompanionController : public Component {
public:
    // --- set in content
    ObjectRef player;            // the hero
    SoundClip hitsound;          // played on the struck enemy, every frame it is in reach
    TemplateRef bloodparticles;  // not used

    // --- state
    float companiondistance = 0;  // distance to the hero, measured every frame; not used
    Ref<NavAgent> CompanionAgent;
    Ref<Animator> CompanionAnimator;
    std::vector<ObjectRef> enemies;
    bool isfollow = false;

    void onStart() override;
    void onFrame() override;
};

}  // namespace hc
