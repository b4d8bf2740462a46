#pragma once
// The surface look of an object's visual: the material it is drawn with.
// Game logic swaps materials to show state (a used-up life marker, a damaged
// part); the object is drawn in the colour the material library gives that
// material, from the frame the material is written on.
#include <string>

#include "platform/core/Component.h"

namespace hc {

class Renderer final : public Component {
public:
    MaterialName material;  // the material drawn; a name from the content's material file

    void onEnable() override;
    void onAfterFrame() override;

private:
    void applyMaterial();
    std::string applied_;  // the material whose colour the visual shows now
    bool hasApplied_ = false;
};

}  // namespace hc
