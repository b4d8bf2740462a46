#pragma once
// The surface look of an object's visual: the material it is drawn with.
// Game logic swaps materials to show state (a used-up life marker, a damaged part).
#include "platform/core/Component.h"

namespace hc {

class Renderer : public Component {
public:
    MaterialName material;  // the material drawn; named asset, only the name matters to the logic
};

}  // namespace hc
