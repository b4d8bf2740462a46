/*
 * Registers the label's text and look as named fields; it holds data and has no behaviour.
 */
#include "platform/ui/Label.h"

#include "platform/core/ClassRegistry.h"

namespace hc {

static const Registration<Label> registration("Label", [](ClassBuilder<Label>& c) {
    c.field("text", &Label::text);
    c.field("fontSize", &Label::fontSize);
    c.field("color", &Label::color);
    c.field("alignment", &Label::alignment);
});

}  // namespace hc
