#pragma once
// Numbers shared by the components of the melee duel.

namespace hc::duel {

inline constexpr float kReach = 1.5f;  // hero-enemy distance (units) at or below which they trade blows

// The scenes in which street enemies are fought in the duel.
[[nodiscard]] constexpr bool isDuelScene(int sceneIndex) { return sceneIndex == 3 || sceneIndex == 8 || sceneIndex == 13; }

}  // namespace hc::duel
