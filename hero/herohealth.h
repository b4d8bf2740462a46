#pragma once
// The hero's health (1 full, 0 empty but alive, below 0 dead), drawn as a filled
// bar, and the failure routines for his death, a shot citizen and shot traffic.
// Lives on the main camera object, beside the outcome dialogs it opens.
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/WorldText.h"

namespace hc {

class herohealth : public Component {
public:
    // --- shared game-state flags: one value for the whole program, kept across scene loads
    // The hero's health is used up and the level is being failed.
    static inline bool lifeEnd = false;

    // --- set in content
    float lifecount = 1;         // the hero's health, 1 full; below 0 he is dead
    ObjectRef buttons;           // the hero's action buttons, hidden on failure
    ObjectRef pausebtn;          // the pause button, hidden on failure
    ObjectRef carcontrols;       // the car controls, hidden on failure
    ObjectRef joystick;          // the movement joystick, hidden on failure
    Ref<Image> healthbar;        // shows lifecount as its fill amount
    Ref<WorldText> killmessage;  // tells why a shooting failure happened

    void onStart() override;
    void onFrame() override;

    Sequence lvlfailed();   // health used up
    Sequence lvlfailed1();  // a citizen shot
    Sequence lvlfailed2();  // the traffic shot too often

private:
    Sequence fail(const char* message);
    // The citizen and traffic counters only mean something once one of their owners
    // has started in this scene; a scene without citizens or traffic never fails by them.
    struct Counted {
        std::vector<ObjectRef> owners;  // objects carrying the counter's owner class, gathered at start
        bool live = false;              // one of them has started
    };
    template <class Owner>
    static void gather(Counted& counted, const Scene& scene);
    template <class Owner>
    static bool counts(Counted& counted);
    Counted citizens_, traffic_;
};

}  // namespace hc
