#pragma once
// A scripted extra of a mission opening: 10.7 s after it starts the box is
// swapped for the pizza and `animationBaba` plays "idlebaba"; 10.7 s later the
// extra removes its own object.
#include "platform/core/Component.h"

namespace hc {

class pizzaboy1 : public Component {
public:
    ObjectRef pizzaboyBox;    // hidden at the swap (content)
    ObjectRef pizza;          // shown at the swap (content)
    ObjectRef animationBaba;  // plays "idlebaba" at the swap (a ClipPlayer or an Animator; content)

    static constexpr float kStepSeconds = 10.7f;

    void onStart() override;
    Sequence SwapProps();  // started when the component starts
};

}  // namespace hc
