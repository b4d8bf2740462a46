#pragma once
// The second player: an ally with its own life that follows the hero over the
// navigation mesh, runs to the nearest enemy within 15 units and punches it.
// It wears down by 1 life per second of fighting and dies at life 0.
#include <limits>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/navigation/NavAgent.h"
#include "platform/services/SoundSource.h"
#include "platform/ui/Renderer.h"

namespace hc {

class SecondPlayer : public Component {
public:
    static constexpr float kFullLife = 20;
    static constexpr float kEngageRange = 15;  // units

    // --- set in content
    ObjectRef player;            // the hero, followed when there is nothing to fight
    MaterialName newmaterial;    // look of a used-up life marker
    TemplateRef deadcharacter;   // the body left where it dies
    ObjectRef hitpart;           // the limb whose animator state decides whether a contact is a blow
    SoundClip hitsound;          // played by the struck enemy
    SoundClip reactsound;        // not used
    TemplateRef bloodparticles;  // not used: the blood comes from the enemy's own

    // --- state
    float secondplayerlife = kFullLife;
    ObjectRef targetenemy;
    float newdistance = std::numeric_limits<float>::infinity();
    float edistance = 0;
    float companiondistance = 0;
    std::vector<ObjectRef> enemies;  // every active object tagged "Enemy", refreshed each frame
    Ref<NavAgent> newagent;
    Ref<Animator> eanimator;
    bool reactioncheck = false, deathcheck = false, attackbool = false, runcheck = false;

    void onStart() override;
    void onFrame() override;
    void onContactBegin(const Contact& contact) override;  // a blow when the limb is in an "Action" state

private:
    void showLife();
    bool died_ = false;
};

}  // namespace hc
