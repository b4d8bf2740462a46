#pragma once
// What the game's rules differ by between scenes, read from the scene
// catalogue (content/catalogue.json, each entry's "traits"). This is the one
// place game code learns which scene it plays: a rule asks the traits of the
// current scene (`SceneTraits::of(world())`) and never compares scene numbers.
//
//     {"index": 3, "name": "level1", "file": "scenes/level1.json",
//      "traits": {"killTarget": 10, "brief": "...", "opening": "lvlstart001", "mission": true, "duel": true}}
//
// A trait left out has its default (false, none, empty). `kTraits` lists every
// trait with its kind and meaning; `herocity check` reports a trait it does not
// know or of the wrong kind, and `herocity scenes` prints them all.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ClassRegistry.h"
#include "platform/core/ContentError.h"
#include "platform/core/Value.h"

namespace hc {

class Scene;
class SceneCatalogue;
struct SceneEntry;
class World;

struct SceneTraits {
    int index = -1;    // the scene's place in the build list (-1: not in the catalogue)
    std::string name;  // its catalogue name

    // --- the mission
    std::optional<int> killTarget;  // enemies to kill to complete the mission (HeroController)
    std::string brief;              // the typed brief of the mission card (Missions)
    std::string opening;            // the opening script lvlStart plays ("" none)
    bool mission = false;           // a story-1 mission: the director starts enemy waves and checks its spawner

    // --- rules that live in some scenes only
    bool duel = false;                        // the one-button melee duel (DetectEnemyNum, enemyDetector)
    bool fireArea = false;                    // the fire-area counter shows the hits (firearea)
    bool markersForced = false;               // the destination markers show while the hero points (CarController)
    bool dummyMarkerFollowsProgress = false;  // the parked dummy's marker shows until the first stop (CarController)
    bool taxiChain = false;                   // "destination" runs the three-stop DriveCar chain (CarController)
    bool enemyCarChase = false;               // the enemy-car chase (CarController)
    std::optional<int> carcount;              // what GameDialogs sets HeroController.carcount to when it starts
    std::vector<int> alarmWakes;              // the enemies (Enemy1...) the alarm wakes (animationsControl)
    bool alarmBoxRemoved = false;             // the alarm takes its box away when it goes off (animationsControl)
    bool roofStart = false;                   // the hero starts up on the roof (animationsControl)
    bool flyingStrikeCues = false;            // a flying strike cues the follow camera ("SetTar3") (HeroController)
    bool helicopterPad = false;               // landing on the pad completes the level (HelicopterController)
    bool enemyKeptHidden = false;             // the camera intro keeps Enemy1 hidden (lvlStartlvl2)
    bool noUpperCamera = false;               // the camera switch takes no upper camera (CameraSwitchScript)
    std::optional<int> airTarget;             // kills that complete an air battle (GameUI)

    // Seconds the level timer gives (0: untimed): the scene's entry of the flag
    // TimeController.timeToCompleteLevels, whose value at program load is the
    // game's table of time limits.
    [[nodiscard]] int timeLimit() const;

    // The traits of the scene `world` plays now.
    [[nodiscard]] static const SceneTraits& of(const World& world);
    // The traits of `scene` (loaded for play or only for `herocity check`).
    [[nodiscard]] static const SceneTraits& of(const Scene& scene);
    // The traits of catalogue entry `index` of `world`'s catalogue (all defaults
    // when there is none: a scene built by a test, outside the build list).
    [[nodiscard]] static const SceneTraits& at(const World& world, int index);
    // The traits of one catalogue entry, worked out once and kept with it.
    [[nodiscard]] static const SceneTraits& from(const SceneEntry& entry);

    // Every trait a catalogue names that is unknown or of the wrong kind.
    [[nodiscard]] static std::vector<ContentError> check(const SceneCatalogue& catalogue);
    // The traits that differ from their defaults, as `herocity scenes` prints
    // them after the scene's index, name and file: "killTarget=10 timeLimit=200 ...".
    [[nodiscard]] std::string text() const;
};

// A content-check condition on a trait of the scene checked, for the rules
// that hold only where that trait is set:
//     required("...").when(inScenesWhere("in an air battle", &SceneTraits::airTarget))
[[nodiscard]] SceneCondition inScenesWhere(std::string text, bool SceneTraits::*trait);
[[nodiscard]] SceneCondition inScenesWhere(std::string text, std::optional<int> SceneTraits::*trait);

// One trait a catalogue entry may name.
struct SceneTraitInfo {
    const char* name;
    FieldKind kind;       // Bool, Int, String or IntArray
    const char* meaning;  // for `herocity scenes`
};
// Every trait, in the order `herocity scenes` prints them.
[[nodiscard]] const std::vector<SceneTraitInfo>& sceneTraitList();

}  // namespace hc
