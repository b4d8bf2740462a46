#pragma once
// The circular map area of the minimap, a child screen element of its root.
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace hc {

class ScreenRect;

class InnerMap : public Component {
public:
    Ref<ScreenRect> _innerMapRect;  // this element's rectangle, looked up on first use

    // This element's rectangle (null when the object has none).
    [[nodiscard]] ScreenRect* InnerMapRect();
    // Half the smaller side of the (centred) rectangle, in map units; 0 without one.
    [[nodiscard]] float getMapRadius();
};

}  // namespace hc
