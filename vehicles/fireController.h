#pragma once
// The tank gun's beam: each fire request from the tank's fire button shows the
// beam (the gun's Line) and switches on its damaging ray (the gun's
// TargetDefiner) for one second. A request that starts a beam also fires one
// shell (the `shell` template) from the muzzle.
#include "platform/core/Component.h"

namespace hc {

class fireController : public Component {
public:
    // --- shared game-state flags: one value for the whole program, kept across scene loads
    // Request: fire the tank's beam once; cleared 1 s after firing.
    static inline bool isBulletFired = false;

    static constexpr float kBeamSeconds = 1;

    TemplateRef shell;  // the shell fired with each new beam (content; none fires no shell)
    ObjectRef muzzle;   // where the shell starts, facing its way (content; the gun itself when empty)

    void onStart() override;
    void onFrame() override;
    Sequence Laseroff();

private:
    void setBeam(bool on);
    void fireShell();
    bool firing_ = false;  // the request was seen on the previous frame
};

}  // namespace hc
