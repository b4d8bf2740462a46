/*
 * Publishes the image's fields and its setter by name. Only setFill clamps, so 1.5 passed there is
 * stored as 1.
 */
#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/core/ClassRegistry.h"

namespace hc {

void Image::setFill(float f) { fillAmount = std::clamp(f, 0.0f, 1.0f); }

static const Registration<Image> registration("Image", [](ClassBuilder<Image>& c) {
    c.field("sprite", &Image::sprite);
    c.field("color", &Image::color);
    c.field("fillAmount", &Image::fillAmount);
    c.op("setFill", &Image::setFill);
});

}  // namespace hc
