#pragma once
// The outcome dialogs of a playable scene (success, failure, time up) and the
// pause dialog, with the buttons that leave them. Lives on the object tagged
// "MainCamera"; the components that end a level call its Dia_ operations.
#include <string>

#include "platform/core/Component.h"

namespace hc {

class GameDialogs : public Component {
public:
    // The pause dialog's button that resumes and hands the game to the
    // built-in player (the front-end notices its press), by object name, and its label.
    static inline const std::string kShowMeButton = "ShowMe";
    static inline const std::string kShowMeLabel = "Show me";

    ObjectRef success, failed, timesup, paused;  // the four dialog panels
    ObjectRef allBG;                             // dimming background behind every dialog
    ObjectRef kickbtn, punchbtn;                 // hero strike buttons
    ObjectRef gearpad;                           // the car's gear pad
    ObjectRef siren;                             // the car's siren button
    ObjectRef joystickcontrols;                  // joystick panel, hidden on restart
    ObjectRef loading;                           // loading panel, shown on restart
    ObjectRef btn_Paused;                        // "GUI/Heart/PauseLiL", found at start (may be absent)

    void onStart() override;

    // Shows the full-screen advert and hides the pause button.
    void ShowAdd();
    // Opens the success dialog and raises the saved "LevelOpen" progress.
    void Dia_Success();
    // Opens the failure dialog.
    void Dia_Failed();
    // Opens the time-up dialog.
    void Dia_TimesUp();
    // Shows (true) or hides the pause dialog; freezes time (scale 0) either way.
    void Dia_Paused(bool show);
    // Shows (true) or hides the kick, punch, gear-pad and siren buttons.
    void DisableVehControls(bool on);
    // Loads the main menu (index 0).
    void Btn_Main();
    // Reloads this scene behind the loading panel.
    void Btn_Restart();
    // Loads the next scene index; the main menu when there is none.
    void Btn_Next();
    // Closes the pause dialog and resumes play (time scale 1, volume 1).
    void Btn_Resume();

private:
    void openOutcome(const ObjectRef& panel);
};

}  // namespace hc
