/*
 * Stores the line's points and registers its fields.
 */
#include "platform/ui/Line.h"

#include "platform/core/ClassRegistry.h"

namespace hc {

void Line::setPoint(std::size_t i, const Vec3& p) {
    // Setting point 3 of a one-point line fills slots 1 to 3 with p.
    if (i >= points.size()) points.resize(i + 1, p);
    points[i] = p;
}

static const Registration<Line> registration("Line", [](ClassBuilder<Line>& c) {
    c.field("points", &Line::points);
    c.field("width", &Line::width);
    c.field("color", &Line::color);
});

}  // namespace hc
