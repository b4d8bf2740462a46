#pragma once
// Enemy spawners: release a fixed number of enemies, one at a time at a steady
// pace, at the spawn points placed in the scene (objects found by tag). When the
// hero stands within the too-close distance of the point whose turn it is, the
// neighbouring point in the list is used instead.
//
// The numbered classes EnemySpawner, EnemySpawner1 ... EnemySpawner5 share one
// implementation; they differ only in the spawn-point tag they gather and, for
// EnemySpawner3, the too-close distance.
#include <vector>

#include "platform/core/Component.h"

namespace hc {

class EnemySpawnerBase : public Component {
public:
    // --- set in content
    ObjectRef Player;                     // the hero, for the too-close test (may be empty)
    std::vector<TemplateRef> enemies;     // enemy templates; one is picked at random for each spawn
    int eneCount = 0;                     // enemies still to spawn
    int startWait = 0;                    // seconds before the first spawn
    float spawnWait = 0;                  // seconds after each spawn, before moving to the next point
    int waveWait = 0;                     // further seconds before the next spawn
    bool randomSpawnPositions = false;    // pick the next point at random instead of in order
    ObjectRef enemyParent;                // the holder "Enemies" made at creation; every enemy goes under it
    std::vector<ObjectRef> spawnObjects;  // the spawn points, gathered at creation in scene order
    int currentSpawnPosition = 0;         // index of the point whose turn it is
    int startEnemyCount = 0, extraEnemiesPerWave = 0;  // unused

    // The spawn-point tag and too-close distance (units) of this member of the family.
    [[nodiscard]] const char* spawnTag() const { return tag_; }
    [[nodiscard]] float tooClose() const { return tooClose_; }

    void onCreate() override;  // makes the holder and gathers the spawn points
    void onStart() override;   // first enabling: starts spawning

    // Sets the enemies still to spawn and starts another spawning run beside any running one.
    void reSpawnEnemies(int count);
    Sequence SpawnWaves();

protected:
    EnemySpawnerBase(const char* tag, float tooClose) : tag_(tag), tooClose_(tooClose) {}

private:
    [[nodiscard]] SceneObject* pointFor(int index) const;
    const char* tag_;
    float tooClose_;
};

// One member of the family; N picks its tag and distance.
template <int N>
class EnemySpawnerFamily : public EnemySpawnerBase {
public:
    EnemySpawnerFamily();
};

using EnemySpawner = EnemySpawnerFamily<0>;
using EnemySpawner1 = EnemySpawnerFamily<1>;
using EnemySpawner2 = EnemySpawnerFamily<2>;
using EnemySpawner3 = EnemySpawnerFamily<3>;
using EnemySpawner4 = EnemySpawnerFamily<4>;
using EnemySpawner5 = EnemySpawnerFamily<5>;

}  // namespace hc
