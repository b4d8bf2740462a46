#pragma once
// What an aircraft's or target's death means to the battle: on "OnDead" it
// calls `Operation` ("Class.Name") on the first component of that class in
// the scene, with Score when the operation takes one whole number and with
// nothing when it takes none (an enemy reports its score, the player the end
// of the game). Nothing happens when the scene has no such component.
#include <string>

#include "platform/core/Component.h"

namespace hc {

class FlightDeathHandler : public Component {
public:
    std::string Operation = "GameManager.AddScore";
    int Score = 0;

    // Receives the death message; `killer` is the object that caused it (may be none).
    void OnDead(ObjectRef killer);
};

}  // namespace hc
