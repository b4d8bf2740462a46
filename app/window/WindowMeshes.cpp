/*
 * Generates the vertices and normals of a set of unit shapes with immediate-mode OpenGL calls and
 * records them in display lists. The constructor reserves one block of list names and runs each
 * builder once between glNewList and glEndList, so the trigonometry is paid for there and later
 * draws only replay the result. A list's name is the block's base plus its enum value, which the
 * header's draw methods rely on too.
 */
#include "app/window/WindowMeshes.h"

#include <cmath>
#include <initializer_list>

namespace hc {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kSlices = 20;  // around the vertical axis
constexpr int kStacks = 12;  // pole to pole; even, so the caps split at the equator

// The normal goes first because glVertex3f captures whatever normal is current when it is called.
void vertex(float nx, float ny, float nz, float x, float y, float z) {
    glNormal3f(nx, ny, nz);
    glVertex3f(x, y, z);
}

void buildBox(bool top) {
    struct Face {
        float n[3], u[3], v[3];
    };
    // Each row is a normal and two edge directions with u x v = n, which keeps the corners
    // counter-clockwise seen from outside; swapping u and v would turn that face inside out.
    static constexpr Face faces[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    glBegin(GL_QUADS);
    for (const Face& f : faces) {
        if (!top && f.n[1] > 0) continue;
        const float su[] = {-1, 1, 1, -1}, sv[] = {-1, -1, 1, 1};
        for (int k = 0; k < 4; ++k) {
            float p[3];
            // Half the normal reaches the face, and half of each edge direction reaches the
            // corner: for +x with k = 0 this gives (0.5, -0.5, -0.5).
            for (int a = 0; a < 3; ++a) p[a] = 0.5f * (f.n[a] + su[k] * f.u[a] + sv[k] * f.v[a]);
            vertex(f.n[0], f.n[1], f.n[2], p[0], p[1], p[2]);
        }
    }
    glEnd();
}

// Bands of the unit sphere from stack `first` to `last` (0 = south pole, `stacks` = north pole).
void buildSphereBands(int first, int last, int slices = kSlices, int stacks = kStacks) {
    for (int stack = first; stack < last; ++stack) {
        glBegin(GL_QUAD_STRIP);
        // The last slice repeats the first one's angle, a full turn on, to close the seam; hence
        // <= here and in the other round shapes.
        for (int slice = 0; slice <= slices; ++slice) {
            const float lon = 2 * kPi * static_cast<float>(slice) / static_cast<float>(slices);
            for (int s : {stack, stack + 1}) {
                // Latitude runs from -pi/2 to pi/2: with 12 stacks, s = 6 gives 0, the equator
                // where the two caps meet.
                const float lat = kPi * (static_cast<float>(s) / static_cast<float>(stacks) - 0.5f);
                const float x = std::cos(lat) * std::cos(lon), y = std::sin(lat), z = std::cos(lat) * std::sin(lon);
                vertex(x, y, z, x, y, z);
            }
        }
        glEnd();
    }
}

void buildCylinder() {
    glBegin(GL_QUAD_STRIP);
    for (int slice = 0; slice <= kSlices; ++slice) {
        const float lon = 2 * kPi * static_cast<float>(slice) / kSlices;
        const float x = std::cos(lon), z = std::sin(lon);
        vertex(x, 0, z, x, -1, z);
        vertex(x, 0, z, x, 1, z);
    }
    glEnd();
}

// A closed prism of `sides` sides: a limb's segment.
void buildLimb(int sides) {
    glBegin(GL_QUAD_STRIP);
    for (int i = 0; i <= sides; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(sides);
        const float x = std::cos(a), z = std::sin(a);
        vertex(x, 0, z, x, -1, z);
        vertex(x, 0, z, x, 1, z);
    }
    glEnd();
    // The caps emit the rim again with a vertical normal, since the side's vertices carry outward
    // ones; sharing them would shade the edge as if it were rounded.
    for (const float y : {-1.f, 1.f}) {
        glBegin(GL_TRIANGLE_FAN);
        glNormal3f(0, y, 0);
        glVertex3f(0, y, 0);
        for (int i = 0; i <= sides; ++i) {
            // Wound to face outwards at either end.
            const float a = 2 * kPi * static_cast<float>(y > 0 ? sides - i : i) / static_cast<float>(sides);
            glVertex3f(std::cos(a), y, std::sin(a));
        }
        glEnd();
    }
}

void buildDisc(int sides) {
    glBegin(GL_TRIANGLE_FAN);
    glNormal3f(0, 1, 0);
    glVertex3f(0, 0, 0);
    for (int i = 0; i <= sides; ++i) {
        // Counting the angle down makes the fan counter-clockwise seen from above, matching its +y
        // normal.
        const float a = 2 * kPi * static_cast<float>(sides - i) / static_cast<float>(sides);
        glVertex3f(std::cos(a), 0, std::sin(a));
    }
    glEnd();
}

void buildPlane() {
    glBegin(GL_QUADS);
    vertex(0, 1, 0, -0.5f, 0, -0.5f);
    vertex(0, 1, 0, -0.5f, 0, 0.5f);
    vertex(0, 1, 0, 0.5f, 0, 0.5f);
    vertex(0, 1, 0, 0.5f, 0, -0.5f);
    glEnd();
}

// The unit plane in kTiles x kTiles quads. Fog is worked out at the corners
// of each triangle: a floor reaching far past the camera in one quad would
// be fogged all over.
void buildTiledPlane() {
    constexpr int kTiles = 16;
    for (int row = 0; row < kTiles; ++row) {
        glBegin(GL_QUAD_STRIP);
        // Row 0 spans -0.5 to -0.4375; each row's z1 equals the next row's z0, so the strips meet
        // without gaps.
        const float z0 = static_cast<float>(row) / kTiles - 0.5f, z1 = static_cast<float>(row + 1) / kTiles - 0.5f;
        for (int col = 0; col <= kTiles; ++col) {
            const float x = static_cast<float>(col) / kTiles - 0.5f;
            vertex(0, 1, 0, x, 0, z0);
            vertex(0, 1, 0, x, 0, z1);
        }
        glEnd();
    }
}

void buildQuad() {
    glBegin(GL_QUADS);
    vertex(0, 0, -1, -0.5f, -0.5f, 0);
    vertex(0, 0, -1, 0.5f, -0.5f, 0);
    vertex(0, 0, -1, 0.5f, 0.5f, 0);
    vertex(0, 0, -1, -0.5f, 0.5f, 0);
    glEnd();
}

}  // namespace

WindowMeshes::WindowMeshes() : base_(glGenLists(kCount)) {
    // Runs `build` at once, recording its calls without drawing them. A new shape needs both an
    // enum entry before kCount, which sizes the block, and a call here.
    auto compile = [this](List list, auto build) {
        glNewList(base_ + list, GL_COMPILE);
        build();
        glEndList();
    };
    compile(kBox, [] { buildBox(true); });
    compile(kBoxSides, [] { buildBox(false); });
    compile(kTiledPlane, buildTiledPlane);
    compile(kSphere, [] { buildSphereBands(0, kStacks); });
    compile(kCylinder, buildCylinder);
    compile(kUpperCap, [] { buildSphereBands(kStacks / 2, kStacks); });
    compile(kLowerCap, [] { buildSphereBands(0, kStacks / 2); });
    compile(kPlane, buildPlane);
    compile(kQuad, buildQuad);
    compile(kLimb, [] { buildLimb(8); });
    compile(kBall, [] { buildSphereBands(0, 6, 10, 6); });
    compile(kDisc, [] { buildDisc(16); });
}

WindowMeshes::~WindowMeshes() {
    // Zero is what glGenLists returns when it could reserve nothing, so there is nothing to free.
    if (base_) glDeleteLists(base_, kCount);
}

}  // namespace hc
