#pragma once
// A text shown on the screen (the scenario `text` query reads it).
#include <string>

#include "platform/core/Component.h"

namespace hc {

class Label final : public Component {
public:
    std::string text;
    float fontSize = 24;
    Color color{1, 1, 1, 1};
    std::string alignment = "center";  // left, center, right
};

}  // namespace hc
