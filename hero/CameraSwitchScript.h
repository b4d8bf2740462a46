#pragma once
// A tappable on-screen sprite that turns the inside camera (the object tagged
// "innerCamera") on and off, showing cam1 while it is off and cam2 while it is on.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace hc {

class Camera;

class CameraSwitchScript : public Component {
public:
    bool FlagForCameraChange = false;  // the inside camera's requested state
    ObjectRef InsideCamera;            // the object tagged "innerCamera", found when created
    Ref<Camera> UpperCamera;           // the main camera, taken when the switch starts
    SoundClip clip;                    // played at each switch
    std::string cam1;                  // sprite shown while the inside camera is off
    std::string cam2;                  // sprite shown while it is on

    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    // Activates the inside camera when `on` is not 0, deactivates it otherwise.
    void CameraEnableDisable(int on);

private:
    void showSprite(const std::string& sprite);
};

}  // namespace hc
