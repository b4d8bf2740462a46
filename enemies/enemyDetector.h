#pragma once
// The referee of the one-button melee duel, on the hero: the reach test, the
// enemy's wind-ups and strikes, the hero's punch, hit counting and the beaten
// enemy's death. Beaten duel enemies count as kills towards the scene's target.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/services/SoundSource.h"

namespace hc {

class enemyDetector : public Component {
public:
    // --- shared game-state flags: one value for the whole program, kept across scene loads
    // Duel enemies beaten in this scene (count).
    static inline int enemyCounter = 0;
    // An exchange is under way (the enemy attacking or reacting); holds off new wind-ups and cancels running ones.
    static inline bool enemyCanAct = false;
    // The hero's duel punch can land now.
    static inline bool canPunch = true;
    // Set false when the component starts; not used otherwise.
    static inline bool canPunch2 = true;
    static inline bool isPoliceActivated = false;
    static inline bool isPoliceDead = false;
    // Landed punches on the current duel enemy (count); 3 beats it.
    static inline int enemyLifeCount = 0;

    static constexpr int kPunchesToBeat = 3;

    // --- set in content
    ObjectRef player;                // the hero; his clip player has "attack2" (punch) and "hit"
    std::vector<ObjectRef> Enemies;  // the duel enemies; entry k-1 carries PlayerDetector.tag k
    SoundClip punchSound, reactSound, deathSound;

    void onStart() override;
    void onFrame() override;  // the referee

    // The duel punch button: always swings; lands in reach when a punch may land.
    void btn_Punch();

    Sequence enemyAction();  // an enemy wind-up (1 s, the duel bar draining) and strike
    Sequence enemyReact();   // the enemy takes a landed punch and is held off 2.15 s
    Sequence playerReact();  // the hero takes a strike; the enemy rests 2.2 s
    Sequence enemyDeath();   // the beaten enemy's death clip and its removal 2 s later

private:
    [[nodiscard]] SceneObject* currentEnemy() const;
    void heroClip(const char* clip) const;
    void play(const SoundClip& clip) const;
};

}  // namespace hc
