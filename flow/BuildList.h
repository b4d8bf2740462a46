#pragma once
// The places in the build list that the menus open by name: the main menu,
// the level selection and the two story scenes. They are the one record of
// those numbers in game code (a rule that depends on the scene it plays reads
// SceneTraits instead); tests/flow/BuildListTest.cpp holds them against the
// scene catalogue's names.
namespace hc::buildlist {

inline constexpr int kMainMenu = 0;        // "mainmenu"
inline constexpr int kLevelSelection = 2;  // "levelselection"
inline constexpr int kStory2 = 18;         // "story2"
inline constexpr int kStory3 = 19;         // "story3"

}  // namespace hc::buildlist
