/*
 * Writes a shared counter to a 3D text each frame, but only in scenes whose traits have a fire
 * area; the counting itself is done elsewhere.
 */
#include "vehicles/firearea.h"

#include <string>

#include "flow/SceneTraits.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/World.h"

namespace hc {

namespace {}  // namespace

// The counter is static, so without this the total would carry over into the next scene.
void firearea::onStart() { counter = 0; }

void firearea::onFrame() {
    if (!SceneTraits::of(world()).fireArea) return;
    if (WorldText* text = count.get()) text->text = std::to_string(counter);
}

namespace {

void check(const firearea& c, std::vector<ContentError>& out) {
    if (c.count.get()) return;
    out.push_back(ContentError::about(c, "count",
                                      "count is not set to an object with a WorldText (the fire-area counter text)",
                                      "set \"count\" to the path of a 3D text"));
}

const Registration<firearea> registration("firearea", [](ClassBuilder<firearea>& c) {
    c.field("count", &firearea::count);
    c.flag("counter", &firearea::counter);
    c.check(&check);
});

}  // namespace
}  // namespace hc
