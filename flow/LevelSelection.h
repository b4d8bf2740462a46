#pragma once
// The level selection of story 1 (scene index 2): unlocks as many level
// buttons as the saved "LevelOpen" allows and opens the chosen level through
// the loading panel.
#include <vector>

#include "platform/core/Component.h"
#include "platform/services/NativeBridge.h"
#include "platform/services/SoundSource.h"
#include "platform/ui/Button.h"

namespace hc {

class LevelSelection : public Component {
public:
    // Level number chosen on this screen (1..15); read by the loading bar.
    static inline int lnumber = 0;

    std::vector<Ref<Button>> levels;          // level buttons in level order; first child of each is its lock icon
    ObjectRef loading;                        // loading panel carrying the loading bar
    ObjectRef backBtn;                        // back button
    ObjectRef left, rite;                     // clickable objects of the screen
    Ref<SoundSource> bsound;                  // click sound
    ObjectRef lockicon;                       // the last lock icon hidden
    int levelOpen = 0;                        // copy of "LevelOpen" taken when the screen wakes
    bool check = false;                       // the pointer ray hit something this frame
    NativeObject exitClass, exitClassObject;  // native exit-dialog plug-in handles (Android)

    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    // Chooses level `lnum` (1..15) and shows the loading panel.
    void button(int lnum);
    // Loads the main menu (index 0).
    void backbuttton();
};

}  // namespace hc
