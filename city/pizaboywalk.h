#pragma once
// A scripted extra of a mission opening: 30 s after it starts it removes its
// own object, sends the camera cue "SetTar2" to the object tagged "MainCamera"
// (and its parents) and activates the game controls.
#include "platform/core/Component.h"

namespace hc {

class pizaboywalk : public Component {
public:
    ObjectRef gamecontrols;  // activated when the extra leaves (content)

    static constexpr float kStaySeconds = 30;

    void onStart() override;
    Sequence Leave();  // started when the component starts
};

}  // namespace hc
