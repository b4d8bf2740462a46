/*
 * Turns the arrow's screen element through its rectangle. The lookup is repeated on each call
 * until a rectangle turns up, while a missing one is logged just once per arrow.
 */
#include "minimap/MapArrow.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/Log.h"
#include "platform/ui/ScreenRect.h"

namespace hc {

ScreenRect* MapArrow::ArrowRect() {
    if (!_arrowRect) _arrowRect = get<ScreenRect>();
    if (!_arrowRect && !reported_) {
        reported_ = true;
        debugLog("MapArrow must be placed on an Image (" + object().path() + " has no screen rectangle)");
    }
    return _arrowRect.get();
}

void MapArrow::rotate(float degrees) {
    if (ScreenRect* rect = ArrowRect()) rect->rotation = degrees;
}

static const Registration<MapArrow> registration("MapArrow", nullptr);

}  // namespace hc
