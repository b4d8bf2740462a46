#pragma once
// The heading arrow at the centre of the minimap, an image child of its root.
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace hc {

class ScreenRect;

class MapArrow : public Component {
public:
    Ref<ScreenRect> _arrowRect;  // this element's rectangle, looked up on first use

    // This element's rectangle; null (logged) when the arrow does not sit on an image.
    [[nodiscard]] ScreenRect* ArrowRect();
    // Sets the arrow's turn on the screen, degrees counter-clockwise.
    void rotate(float degrees);

private:
    bool reported_ = false;
};

}  // namespace hc
