#pragma once
// Numbers shared by the components of the melee duel.

namespace hc::duel {

inline constexpr float kReach = 1.5f;  // hero-enemy distance (units) at or below which they trade blows

}  // namespace hc::duel
