#pragma once
// A text placed in the 3D world (price tags, score boards).
#include <string>

#include "platform/core/Component.h"

namespace hc {

class WorldText final : public Component {
public:
    std::string text;
    float characterSize = 1;
    Color color{1, 1, 1, 1};
};

}  // namespace hc
