/*
 * Registers WorldText by name during static initialization and makes its three data members
 * reachable as named fields.
 */
#include "platform/ui/WorldText.h"

#include "platform/core/ClassRegistry.h"

namespace hc {

static const Registration<WorldText> registration("WorldText", [](ClassBuilder<WorldText>& c) {
    c.field("text", &WorldText::text);
    c.field("characterSize", &WorldText::characterSize);
    c.field("color", &WorldText::color);
});

}  // namespace hc
