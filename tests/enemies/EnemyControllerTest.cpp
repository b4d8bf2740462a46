// The street enemy of the game's own templates: life markers, death into a dead
// body that counts once, and whom it engages at which distance.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "enemies/EnemyController.h"
#include "hero/HeroController.h"
#include "platform/animation/Animator.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/FlagRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/navigation/NavAgent.h"
#include "platform/ui/Renderer.h"
#include "tests/EngineTestSupport.h"

namespace hc {
namespace {

// Puts enemies made from the game's templates into a world with simple tagged figures for the hero
// and the ally, runs a few frames and checks what the enemies decided. The decisions are read from
// the animator's flags, the NavAgent's destination, the life markers and the log. Kills and flying
// are static members of HeroController, so they belong to no single object. The tests that compare
// distances build a new world for each case, since a chase would change the distances of the next.
class EnemyAi : public test::GameWorldFixture {
protected:
    // The tag gives the figure its role: "Player" for the hero, "CPlayer" for the ally. The
    // Animator is needed because an enemy's death changes flags on the hero's animator.
    SceneObject& figure(const std::string& name, const std::string& tag, Vec3 at) {
        SceneObject& o = scene().createObject(name);
        o.setTag(tag);
        o.setPosition(at);
        o.add<Animator>().controller = "Hero";
        scene().enter(o);
        return o;
    }
    SceneObject& enemy(const std::string& templ, Vec3 at) {
        SceneObject* o = world->instantiate(TemplateRef{templ}, at, Quat(1, 0, 0, 0));
        EXPECT_NE(o, nullptr) << templ;
        return *o;
    }
    static EnemyController& brain(SceneObject& e) { return *e.get<EnemyController>(); }
    static bool flag(SceneObject& e, const char* name) { return e.get<Animator>()->getBool(name); }
    // The markers showing as used, as a string of 0s and 1s in marker order.
    static std::string used(SceneObject& e) {
        std::string out;
        // The markers are the children of the enemy's first child. Without that row the result is
        // an empty string, which matches none of the expected patterns.
        SceneObject* row = e.child(0);
        for (std::size_t k = 0; row && k < row->childCount(); ++k)
            out += row->child(k)->get<Renderer>()->material == brain(e).newmaterial ? '1' : '0';
        return out;
    }
};

TEST_F(EnemyAi, LifeMarkersShowTheBlowsTaken) {
    struct Case {
        const char* templ;
        int life;
        const char* used;
    };
    const Case cases[] = {
        {"Enemy", 6, "000000"},       {"Enemy", 5, "100000"},      {"Enemy", 1, "111110"},
        {"BEnemy", 10, "0000000000"}, {"BEnemy", 7, "1110000000"}, {"BEnemy", 1, "1111111110"},
    };
    // The hero stands far beyond the engaging distance of 30, so the enemies have nobody to chase
    // while their markers are checked.
    figure("Hero Player", "Player", {100, 0, 0});
    float x = 0;
    for (const Case& c : cases) {
        SceneObject& e = enemy(c.templ, {x, 0, 0});
        x += 3;
        frames(1);
        // Set after a first frame, so the enemy has started with its full life; the next frame
        // updates the markers. The number used is the full life less the life left: 10 - 7 gives
        // three for the BEnemy.
        brain(e).enemylifecount = c.life;
        frames(1);
        EXPECT_EQ(used(e), c.used) << c.templ << " with life " << c.life;
        EXPECT_FALSE(brain(e).deathcheck) << c.templ << " with life " << c.life;
    }
    EXPECT_EQ(HeroController::KilledEnemyCount, 0);
}

TEST_F(EnemyAi, DeathLeavesADeadBodyAndCountsOnceHoweverManyBlowsLand) {
    SceneObject& hero = figure("Hero Player", "Player", {100, 0, 0});
    SceneObject& e = enemy("Enemy", {3, 0, 4});
    frames(1);
    // Raised beforehand so that the check below shows the death clearing it.
    hero.get<Animator>()->setBool("isReact", true);
    // Takes the life from 6 to -3, so death must be recognised below zero and not at exactly 0.
    brain(e).enemylifecount -= 9;  // several blows in one frame
    // The handle is taken while the enemy still exists; after the next frame `e` refers to a
    // removed object and must not be used.
    const ObjectRef gone = e.ref();
    frames(1);
    EXPECT_FALSE(gone.get()) << "removed at the end of the frame it died in";
    EXPECT_EQ(HeroController::KilledEnemyCount, 1);
    SceneObject* body = scene().findByName("EnemyDead");
    ASSERT_NE(body, nullptr);
    EXPECT_NEAR(glm::distance(body->position(), Vec3(3, 0, 4)), 0, 1e-4);
    EXPECT_FALSE(hero.get<Animator>()->getBool("isReact"));
    EXPECT_TRUE(hero.get<Animator>()->getBool("isidle"));
    // Further frames would raise the count again if the dead body or a leftover enemy were still
    // being counted.
    frames(3);
    EXPECT_EQ(HeroController::KilledEnemyCount, 1);
}

TEST_F(EnemyAi, EngagesTheHeroWithinThirtyAndAttacksWithinItsStoppingDistance) {
    struct Case {
        float distance;
        bool flying;
        bool chases, attacks;
    };
    // The template's stopping distance is 1.5.
    const Case cases[] = {
        {30.0f, false, true, false}, {30.01f, false, false, false}, {1.5f, false, false, true},
        {1.51f, false, true, false}, {1.0f, true, false, false},    {20.0f, true, false, false},
    };
    for (const Case& c : cases) {
        TearDown();  // a fresh world for each case
        SetUp();
        // A static value outlives the world, so each case sets it, false included, before the
        // enemy's first frame.
        HeroController::isFlying = c.flying;
        SceneObject& hero = figure("Hero Player", "Player", {c.distance, 0, 0});
        SceneObject& e = enemy("Enemy", {0, 0, 0});
        frames(1);  // one decision, before the chase closes in
        const std::string label = "hero at " + std::to_string(c.distance) + (c.flying ? " flying" : "");
        EXPECT_EQ(flag(e, "isRunning"), c.chases) << label;
        EXPECT_EQ(flag(e, "isAttack1"), c.attacks) << label;
        // Idle is expected exactly when the enemy neither chases nor attacks, so the three flags
        // are checked against each other in every case.
        EXPECT_EQ(flag(e, "isidle"), !c.chases && !c.attacks) << label;
        const NavAgent& agent = *e.get<NavAgent>();
        if (c.chases) EXPECT_NEAR(glm::distance(agent.destination(), hero.position()), 0, 1e-4) << label;
        if (!c.chases && !c.attacks) EXPECT_NEAR(glm::distance(e.position(), Vec3(0)), 0, 1e-4) << label;
    }
}

TEST_F(EnemyAi, DrivesTheAnimatorItsFieldNamesNowAndNoneOnceThatIsGone) {
    figure("Hero Player", "Player", {10, 0, 0});
    SceneObject& e = enemy("Enemy", {0, 0, 0});
    frames(1);
    ASSERT_TRUE(flag(e, "isRunning"));
    // The field pointed at another figure's animator mid-fight: that one runs now.
    SceneObject& other = scene().createObject("Stand-in");
    other.add<Animator>().controller = "Enemy";
    scene().enter(other);
    // Only the field changes; the enemy keeps its own Animator, so the next frame shows which of
    // the two it drives.
    brain(e).eanimator = other.get<Animator>();
    frames(1);
    EXPECT_TRUE(other.get<Animator>()->getBool("isRunning"));
    // That animator removed: the enemy reports it and leaves its own alone.
    e.get<Animator>()->setBool("isRunning", false);
    // Removes the animator the field points at. The enemy's own isRunning was lowered just before,
    // so finding it raised again would mean the enemy had fallen back on its own animator.
    other.removeComponent(*other.get<Animator>());
    frames(1);
    EXPECT_FALSE(flag(e, "isRunning"));
    EXPECT_NE(gameLog().sinceSceneLoad().find("needs a NavAgent and an Animator"), std::string::npos);
}

TEST_F(EnemyAi, GoesForTheAllyWhenItIsAtLeastAsCloseAndWithinFifteen) {
    struct Case {
        float hero, ally;
        const char* goesFor;  // "hero", "ally" or "nobody"
    };
    // A tie at 10 goes to the ally. In the last case the ally at 16 is nearer than the hero at 20
    // but beyond 15, and the enemy does not turn to the hero instead, although he is within 30.
    const Case cases[] = {
        {10, 10, "ally"},
        {10, 12, "hero"},
        {20, 14, "ally"},
        {20, 16, "nobody"},
    };
    for (const Case& c : cases) {
        TearDown();  // a fresh world for each case
        SetUp();
        SceneObject& hero = figure("Hero Player", "Player", {c.hero, 0, 0});
        // The ally stands on the z axis and the hero on the x axis, so equal distances still give
        // different destinations.
        SceneObject& ally = figure("Ally", "CPlayer", {0, 0, c.ally});
        SceneObject& e = enemy("Enemy", {0, 0, 0});
        frames(2);
        const std::string label = "hero " + std::to_string(c.hero) + ", ally " + std::to_string(c.ally);
        const std::string want = c.goesFor;
        // The ally must be found in every case, even when the enemy goes for the hero or for
        // nobody.
        EXPECT_EQ(brain(e).cplayer.get(), &ally) << label;
        EXPECT_EQ(flag(e, "isRunning"), want != "nobody") << label;
        const Vec3 target = want == "ally" ? ally.position() : hero.position();
        if (want != "nobody") EXPECT_NEAR(glm::distance(e.get<NavAgent>()->destination(), target), 0, 1e-4) << label;
    }
}

}  // namespace
}  // namespace hc
