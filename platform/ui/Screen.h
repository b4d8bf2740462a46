#pragma once
// The screen: size in pixels (origin bottom-left for every screen point).
#include "platform/core/Math.h"
#include "platform/core/Service.h"

namespace hc {

class Screen : public Service {
public:
    explicit Screen(World& world) {}
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    // Sets the size in pixels (both at least 1).
    void setSize(int w, int h);

private:
    int width_ = 1280;
    int height_ = 720;
};

}  // namespace hc
