#pragma once
// An image on the screen: a sprite with a colour, filled from 0 to 1 (a bar).
#include <string>

#include "platform/core/Component.h"

namespace hc {

class Image final : public Component {
public:
    std::string sprite;
    Color color{1, 1, 1, 1};
    float fillAmount = 1;  // 0..1; values outside are clamped when set through setFill
    // Sets the fill amount, clamped to 0..1.
    void setFill(float f);
};

}  // namespace hc
