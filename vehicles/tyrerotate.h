#pragma once
// Wheel spinners: each turns its object about its own axes by a fixed number
// of degrees every frame (per frame, not per second). The seven classes share
// one implementation and differ only by their turn.
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace hc {

enum class WheelSpin { tyrerotate, tyrerotate1, tyrerotate2, tyrerotate3, tyrerotate4, tirerotate, tireroatehummer };

// Degrees per frame (x, y, z) of each spinner.
constexpr Vec3 wheelTurn(WheelSpin kind) {
    switch (kind) {
        case WheelSpin::tyrerotate: return {10, 0, 0};
        case WheelSpin::tyrerotate1: return {0, 0, 5};
        case WheelSpin::tyrerotate2: return {0, 15, 0};
        case WheelSpin::tyrerotate3: return {0, 0, 15};
        case WheelSpin::tyrerotate4: return {-10, 0, 0};
        case WheelSpin::tirerotate: return {0, 0, 5};
        case WheelSpin::tireroatehummer: return {5, 0, 0};
    }
    return {0, 0, 0};
}

template <WheelSpin Kind>
class WheelSpinner : public Component {
public:
    void onFrame() override { object().rotate(wheelTurn(Kind), Space::Self); }
};

using tyrerotate = WheelSpinner<WheelSpin::tyrerotate>;
using tyrerotate1 = WheelSpinner<WheelSpin::tyrerotate1>;
using tyrerotate2 = WheelSpinner<WheelSpin::tyrerotate2>;
using tyrerotate3 = WheelSpinner<WheelSpin::tyrerotate3>;
using tyrerotate4 = WheelSpinner<WheelSpin::tyrerotate4>;
using tirerotate = WheelSpinner<WheelSpin::tirerotate>;
using tireroatehummer = WheelSpinner<WheelSpin::tireroatehummer>;

}  // namespace hc
