/*
 * Spawns enemies one at a time at tagged points, for a family of classes that differ only in tag
 * and minimum distance to the hero. The behaviour sits in the base class; the template only picks
 * a table row. Creation makes a holder object and collects the points, the start launches the
 * timed routine, and the routine counts eneCount down to zero. reSpawnEnemies sets a new count and
 * launches it again, using the points collected at creation.
 */
#include "enemies/EnemySpawner.h"

#include <string>

#include "platform/core/ClassRegistry.h"
#include "platform/core/ContentChecks.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"

namespace hc {

namespace {

// Row N serves EnemySpawnerFamily<N>, so the order of the table matters. A hero at tooClose or
// nearer blocks a point.
struct Member {
    const char* tag;
    float tooClose;
};

// Rows 2 and 3, counted from 0, share a tag and differ in distance: with the hero 5 units away,
// row 2 turns to a neighbouring point and row 3 keeps its own.
constexpr Member kMembers[] = {
    {"Enemy spawn position", 10}, {"B spawn position", 10}, {"Police spawn position", 10},
    {"Police spawn position", 1}, {"T spawn position", 10}, {"Gun spawn position", 10},
};

// Active in the hierarchy once the scene has entered it (the load may still be under way).
bool activeChain(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->parent())
        if (!p->activeSelf()) return false;
    return true;
}

}  // namespace

template <int N>
EnemySpawnerFamily<N>::EnemySpawnerFamily() : EnemySpawnerBase(kMembers[N].tag, kMembers[N].tooClose) {}

void EnemySpawnerBase::onCreate() {
    SceneObject& holder = scene().createObject("Enemies");
    scene().enter(holder);
    enemyParent = &holder;
    // Points given in content are dropped in favour of the tagged ones. The list is filled only
    // here, so a point activated later is not picked up.
    spawnObjects.clear();
    // Every object with the tag, in scene order; objects of roots the load has not
    // entered yet count as active when they and their parents are.
    for (SceneObject* o : scene().taggedObjects(tag_))
        if (activeChain(*o)) spawnObjects.emplace_back(o);
}

void EnemySpawnerBase::onStart() {
    currentSpawnPosition = 0;
    // Started by name, which has to match the sequence registered below.
    startSequence("SpawnWaves");
}

// The count replaces what was left: 3 remaining and a call with 5 gives 5, not 8. Unlike a start,
// this keeps currentSpawnPosition.
void EnemySpawnerBase::reSpawnEnemies(int count) {
    eneCount = count;
    startSequence("SpawnWaves");
}

SceneObject* EnemySpawnerBase::pointFor(int index) const {
    // Callers may pass an index outside the list and get null, just as for a point that no longer
    // exists. The neighbour choice below counts on this.
    if (index < 0 || index >= static_cast<int>(spawnObjects.size())) return nullptr;
    return spawnObjects[static_cast<std::size_t>(index)].get();
}

Sequence EnemySpawnerBase::SpawnWaves() {
    co_await wait(static_cast<float>(startWait));
    while (eneCount > 0) {
        const int points = static_cast<int>(spawnObjects.size());
        // Tested on every pass; it also keeps the random index and the modulo below from working
        // on an empty list.
        if (enemies.empty() || points == 0) {
            debugLog(std::string(className()) + " on \"" + object().path() + "\": " +
                     (enemies.empty()
                          ? "no enemy templates; list them in \"enemies\""
                          : std::string("no spawn points tagged \"") + tag_ + "\" in the scene; place some"));
            co_return;
        }
        // The index relies on randomRange leaving out its upper bound: three templates need 0, 1
        // or 2.
        const TemplateRef& chosen = enemies[static_cast<std::size_t>(randomRange(0, static_cast<int>(enemies.size())))];
        // The point of this turn, unless the hero is too close to it: then its neighbour
        // (the one before for the last point). A single point has no neighbour and is used.
        SceneObject* point = pointFor(currentSpawnPosition);
        const SceneObject* hero = Player.get();
        // The limit itself is too close: at a limit of 10, a distance of exactly 10 moves on. A
        // missing hero or a vanished point takes the same route.
        if (!hero || !point || glm::distance(point->position(), hero->position()) <= tooClose_) {
            const int last = points - 1;
            // With 4 points, turn 1 gives 2 and turn 3 gives 2. With a single point this gives -1,
            // for which pointFor returns null, so the original point stays. The neighbour's own
            // distance to the hero is not tested.
            const int neighbour = currentSpawnPosition == last ? currentSpawnPosition - 1 : currentSpawnPosition + 1;
            if (SceneObject* n = pointFor(neighbour)) point = n;
        }
        // Reached only when the turn's point is gone and its neighbour could not replace it.
        if (!point) {
            debugLog(std::string(className()) + " on \"" + object().path() + "\": its spawn point " +
                     std::to_string(currentSpawnPosition) + " is gone; spawning stops");
            co_return;
        }
        world().instantiate(chosen, point->position(), point->rotation(), enemyParent.get());
        if (randomSpawnPositions) currentSpawnPosition = randomRange(0, points - 1);
        co_await wait(spawnWait);
        // Wraps to the first point after the last: with 4 points, (3 + 1) % 4 = 0.
        if (!randomSpawnPositions) currentSpawnPosition = (currentSpawnPosition + 1) % points;
        --eneCount;
        // Follows each enemy, not each group: with spawnWait 2 and waveWait 3, spawns are 5 s
        // apart. It also runs after the last enemy, before the loop ends.
        co_await wait(static_cast<float>(waveWait));
    }
}

namespace {

// A spawner with enemies to spawn needs templates and points; one with none is an empty slot.
void checkSpawner(const EnemySpawnerBase& s, std::vector<ContentError>& out) {
    using namespace checks;
    if (s.eneCount <= 0) return;
    if (s.enemies.empty())
        problem(s, out, "enemies", "no enemy templates to spawn", "list them, as in \"enemies\": [\"Enemy\"]");
    if (!findTagged(s, s.spawnTag()))
        problem(s, out, "", std::string("no spawn points tagged \"") + s.spawnTag() + "\" in the scene",
                std::string("place objects tagged \"") + s.spawnTag() + "\" where enemies may appear");
}

// The same members for every class of the family.
template <int N>
void describe(ClassBuilder<EnemySpawnerFamily<N>>& c) {
    c.field("Player", &EnemySpawnerBase::Player);
    c.field("enemies", &EnemySpawnerBase::enemies);
    c.field("eneCount", &EnemySpawnerBase::eneCount);
    c.field("startWait", &EnemySpawnerBase::startWait);
    c.field("spawnWait", &EnemySpawnerBase::spawnWait);
    c.field("waveWait", &EnemySpawnerBase::waveWait);
    c.field("randomSpawnPositions", &EnemySpawnerBase::randomSpawnPositions);
    c.field("enemyParent", &EnemySpawnerBase::enemyParent);
    c.field("spawnObjects", &EnemySpawnerBase::spawnObjects);
    c.field("currentSpawnPosition", &EnemySpawnerBase::currentSpawnPosition);
    c.field("startEnemyCount", &EnemySpawnerBase::startEnemyCount);
    c.field("extraEnemiesPerWave", &EnemySpawnerBase::extraEnemiesPerWave);
    c.op("reSpawnEnemies", &EnemySpawnerBase::reSpawnEnemies);
    c.sequence("SpawnWaves", &EnemySpawnerBase::SpawnWaves);
    // The unary plus turns the lambda into a plain function pointer. It takes the concrete class
    // and passes it on to the check written for the base.
    c.check(+[](const EnemySpawnerFamily<N>& s, std::vector<ContentError>& out) { checkSpawner(s, out); });
}

const Registration<EnemySpawner> registration("EnemySpawner", describe<0>);
const Registration<EnemySpawner1> registration1("EnemySpawner1", describe<1>);
const Registration<EnemySpawner2> registration2("EnemySpawner2", describe<2>);
const Registration<EnemySpawner3> registration3("EnemySpawner3", describe<3>);
const Registration<EnemySpawner4> registration4("EnemySpawner4", describe<4>);
const Registration<EnemySpawner5> registration5("EnemySpawner5", describe<5>);

}  // namespace

// The constructor template is defined in this source file, so these lines make it available to
// other files. Another class in the family needs a table row, a registration and a line here.
template class EnemySpawnerFamily<0>;
template class EnemySpawnerFamily<1>;
template class EnemySpawnerFamily<2>;
template class EnemySpawnerFamily<3>;
template class EnemySpawnerFamily<4>;
template class EnemySpawnerFamily<5>;

}  // namespace hc
