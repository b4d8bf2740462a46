#pragma once
// A street enemy that fights over the navigation mesh: shows its remaining life on a
// row of markers and dies into a dead body that counts as a kill; picks the hero or
// the ally (tagged "CPlayer") by distance, chases that character and attacks within
// its agent's stopping distance. It deals no damage itself: the hero loses health
// while an enemy is in its "attack" state close to him.
#include <limits>

#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRef.h"
#include "platform/navigation/NavAgent.h"

namespace hc {

class EnemyController : public Component {
public:
    static constexpr float kHeroRange = 30;  // the hero is engaged within this distance
    static constexpr float kAllyRange = 15;  // the ally is engaged within this distance
    static constexpr int kDeadLife = 15;     // life is parked here once the enemy has died

    // --- set in content
    int enemylifecount = 6;                                     // remaining life; lowered by 1 per landed blow
    bool deathcheck = false;                                    // the enemy has died
    MaterialName newmaterial;                                   // the look of a used-up life marker
    TemplateRef deadcharacter;                                  // the dead body left where the enemy died
    TemplateRef bloodparticles;                                 // blood effect the hitting side makes at the enemy
    ObjectRef cplayer;                                          // the ally, looked up at start (none when absent)
    float edistance = 0;                                        // distance to the hero, measured every frame
    float cpdistance = std::numeric_limits<float>::infinity();  // distance to the ally; infinity without one
    Ref<NavAgent> newagent;                                     // this enemy's navigation agent, looked up at start
    Ref<Animator> eanimator;                                    // this enemy's animator, looked up at start
    bool reactioncheck = false, attackbool = false, runcheck = false, playercheck = false;  // unused
    SoundClip reactsound;                                                                   // unused

    // Life markers of an enemy with this tag: 6 for "Enemy", 10 for any other.
    [[nodiscard]] static int markerCount(const SceneObject& enemy);

    // A landed blow by a fighter: one life point less, and the blood effect
    // at the enemy (1 up, the enemy's rotation) for 1 s.
    void takeBlow();

    void onStart() override;
    void onFrame() override;

private:
    void showLife(SceneObject& markers, int count);
    void die(SceneObject& markers, int count);
    void fight(SceneObject& hero);
    void standOrChase(bool idle, bool running);
    void contentError(const std::string& what);
    // The agent and animator the fields name, found once and kept while they stay
    // on the object the field names (the field's own lookup searches every frame).
    [[nodiscard]] NavAgent* agent();
    [[nodiscard]] Animator* animator();
    bool reported_ = false;  // a content error of this enemy has been logged
    ComponentRef<NavAgent> agent_;
    ComponentRef<Animator> animator_;
};

}  // namespace hc
