#pragma once
// The 3D view of the window front-end: every active world-space object with a
// visual hint, seen through the main camera, drawn with fixed-function OpenGL
// (GL 2.1 compatibility profile) and one directional light.

namespace hc {

class World;

class WindowRenderer {
public:
    // Clears the viewport (drawable pixels) and draws the scene of `world` from
    // the main camera; only the clear happens when there is no main camera.
    void draw(World& world, int viewportWidth, int viewportHeight) const;
};

}  // namespace hc
