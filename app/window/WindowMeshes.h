#pragma once
// The shapes the 3D view draws, compiled once into OpenGL display lists.
// Owned by WindowRenderer; needs a current GL context for its whole life
// (made after the context, freed before it).
#include <GL/gl.h>

namespace hc {

class WindowMeshes {
public:
    WindowMeshes();
    ~WindowMeshes();
    WindowMeshes(const WindowMeshes&) = delete;
    WindowMeshes& operator=(const WindowMeshes&) = delete;

    // Unit shapes, centred on the origin, with normals.
    void box() const { glCallList(base_ + kBox); }                // 1 x 1 x 1
    void boxSides() const { glCallList(base_ + kBoxSides); }      // the box without its top face
    void sphere() const { glCallList(base_ + kSphere); }          // radius 1
    void cylinder() const { glCallList(base_ + kCylinder); }      // radius 1, y from -1 to 1, open ends
    void upperCap() const { glCallList(base_ + kUpperCap); }      // half sphere of radius 1, y >= 0
    void lowerCap() const { glCallList(base_ + kLowerCap); }      // half sphere of radius 1, y <= 0
    void plane() const { glCallList(base_ + kPlane); }            // 1 x 1 in x/z, facing +y
    void tiledPlane() const { glCallList(base_ + kTiledPlane); }  // the same in 16 x 16 tiles (floors)
    void quad() const { glCallList(base_ + kQuad); }              // 1 x 1 in x/y, facing -z
    // Coarse shapes for the many small parts of figures (limbs, heads, hands).
    void limb() const { glCallList(base_ + kLimb); }  // radius 1, y from -1 to 1, closed ends, 8 sides
    void ball() const { glCallList(base_ + kBall); }  // radius 1, 10 x 6 facets
    void disc() const { glCallList(base_ + kDisc); }  // radius 1 in x/z, facing +y, both sides lit

private:
    enum List : GLuint {
        kBox,
        kBoxSides,
        kTiledPlane,
        kSphere,
        kCylinder,
        kUpperCap,
        kLowerCap,
        kPlane,
        kQuad,
        kLimb,
        kBall,
        kDisc,
        kCount
    };
    GLuint base_ = 0;
};

}  // namespace hc
