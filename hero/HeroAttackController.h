#pragma once
// Punch and kick buttons of the clip-animated hero, against the one practice
// enemy of its scene: each landed punch recolours one of the enemy's life
// markers, the third knocks it down. Kicks only play their clip and sound.
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/services/SoundSource.h"
#include "platform/ui/Renderer.h"

namespace hc {

class HeroAttackController : public Component {
public:
    // --- shared game-state flags: one value for the whole program, kept across scene loads
    // Strikes landed on the practice enemy (count); 3 knocks it down and is then turned into 5 so the knock-down happens once.
    static inline int EnemyCounter1 = 0;

    static constexpr int kKnockedDown = 5;
    static constexpr float kReach = 1;  // length of the reach rays, units

    // --- set in content
    Vec3 frontoffSets{0}, leftoffSets{0}, riteoffSets{0};  // origin offsets of the reach rays (world axes)
    ObjectRef raycube;                                     // origin and orientation of the reach rays
    ObjectRef PunchBtn, KickBtn;                           // hidden during a strike
    ObjectRef Enemy1;                                      // the practice enemy
    SoundClip hitsound;                                    // each punch and kick
    SoundClip hitsound3;                                   // a punch landing on the practice enemy
    MaterialName theNewMaterial;                           // put on the practice enemy's body parts as hits land

    // --- state
    std::optional<RayHit> hit, lefthit, ritehit;
    ObjectRef Enemy_1, Enemy_2, Enemy_3;  // the enemy in reach in front, to the left, to the right

    void onStart() override;
    void onFrame() override;

    void PunchBtnPress();  // the punch button
    void KickBtnPress();   // the kick button

    Sequence Punching();
    Sequence Kicking();

private:
    void showButtons(bool shown) const;
    [[nodiscard]] bool enemyInReach() const;
};

}  // namespace hc
