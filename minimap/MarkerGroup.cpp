/*
 * Finds the marker container's own rectangle on demand and keeps it, searching again while none
 * has been found.
 */
#include "minimap/MarkerGroup.h"

#include "platform/core/ClassRegistry.h"
#include "platform/ui/ScreenRect.h"

namespace hc {

ScreenRect* MarkerGroup::MarkerGroupRect() {
    if (!_rectTransform) _rectTransform = get<ScreenRect>();
    return _rectTransform.get();
}

static const Registration<MarkerGroup> registration("MarkerGroup", nullptr);

}  // namespace hc
