/*
 * Keeps both dimensions at 1 or more, so width over height stays finite.
 */
#include "platform/ui/Screen.h"

#include <algorithm>

#include "platform/core/World.h"

namespace hc {

void Screen::setSize(int w, int h) {
    width_ = std::max(1, w);
    height_ = std::max(1, h);
}

static const ServiceRegistration<Screen> screenRegistration(5);

}  // namespace hc
