/*
 * Measures a map's radius from its ScreenRect, which is looked up on first use and then kept.
 */
#include "minimap/InnerMap.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ClassRegistry.h"
#include "platform/ui/ScreenRect.h"

namespace hc {

ScreenRect* InnerMap::InnerMapRect() {
    if (!_innerMapRect) _innerMapRect = get<ScreenRect>();
    return _innerMapRect.get();
}

float InnerMap::getMapRadius() {
    const ScreenRect* rect = InnerMapRect();
    if (!rect) return 0;
    const Vec2 corner = rect->localCorners()[0];
    // A first corner at (-100, -80) gives 80, the smaller offset.
    return std::min(std::fabs(corner.x), std::fabs(corner.y));
}

static const Registration<InnerMap> registration("InnerMap", nullptr);

}  // namespace hc
