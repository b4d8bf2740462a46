#pragma once
// A line drawn through world points (the eye laser, the tank beam).
#include <vector>

#include "platform/core/Component.h"

namespace hc {

class Line : public Component {
public:
    std::vector<Vec3> points;
    float width = 0.1f;
    Color color{1, 0, 0, 1};

    // Sets point `i`, growing the list when needed.
    void setPoint(std::size_t i, const Vec3& p);
};

}  // namespace hc
