#pragma once
// The container the minimap's marker icons are placed in, a child of the inner map.
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace hc {

class ScreenRect;

class MarkerGroup : public Component {
public:
    Ref<ScreenRect> _rectTransform;  // this element's rectangle, looked up on first use

    // This element's rectangle (null when the object has none).
    [[nodiscard]] ScreenRect* MarkerGroupRect();
};

}  // namespace hc
