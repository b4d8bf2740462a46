#pragma once
// A trigger volume of the mission scenery (a live cable, a toxic spill): when the
// hero walks or flies into it, it starts one of the level director's routines by
// name — once — such as the failure cutscenes "LevelFailed" and "LevelFailed2".
#include <string>

#include "missions/lvlStart.h"
#include "platform/core/Component.h"

namespace hc {

class CutsceneTrigger : public Component {
public:
    Ref<lvlStart> director;                // the level director whose routine runs (content)
    std::string sequence = "LevelFailed";  // the routine's name (content)
    std::string tag = "Player";            // what sets it off: an object with this tag, or a part of one
    bool fired = false;                    // the routine has been started

    void onTriggerEnter(const Contact& contact) override;
};

}  // namespace hc
