#include "app/WindowRenderer.h"

#include <GL/gl.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/ui/Camera.h"
#include "platform/ui/Line.h"
#include "platform/ui/Particles.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/ScreenRect.h"
#include "platform/core/World.h"

namespace hc {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kSlices = 20;  // around the vertical axis
constexpr int kStacks = 13;  // pole to pole; odd, so no ring lies on the equator

void vertex(const Vec3& normal, const Vec3& p) {
    glNormal3f(normal.x, normal.y, normal.z);
    glVertex3f(p.x, p.y, p.z);
}

// An axis-aligned box centred on the origin; `size` is the full extent.
void drawBox(const Vec3& size) {
    const Vec3 h = size * 0.5f;
    struct Face { Vec3 n, u, v; };
    static constexpr Face faces[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    glBegin(GL_QUADS);
    for (const Face& f : faces) {
        const Vec3 c = f.n * h, u = f.u * h, v = f.v * h;
        vertex(f.n, c - u - v);
        vertex(f.n, c + u - v);
        vertex(f.n, c + u + v);
        vertex(f.n, c - u + v);
    }
    glEnd();
}

// A flat rectangle through the origin spanned by axes `u` and `v` (full extents).
void drawRect(const Vec3& normal, const Vec3& u, const Vec3& v) {
    const Vec3 hu = u * 0.5f, hv = v * 0.5f;
    glBegin(GL_QUADS);
    vertex(normal, -hu - hv);
    vertex(normal, hu - hv);
    vertex(normal, hu + hv);
    vertex(normal, -hu + hv);
    glEnd();
}

// A sphere of radii `radii`, or a capsule when `stretch` > 0: the upper half
// moves up and the lower half down by `stretch`, and the band crossing the
// equator becomes the cylinder between them.
void drawRound(const Vec3& radii, float stretch) {
    auto point = [&](int stack, int slice, Vec3& normal) {
        const float lat = kPi * (static_cast<float>(stack) / kStacks - 0.5f);
        const float lon = 2 * kPi * static_cast<float>(slice) / kSlices;
        normal = Vec3(std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon));
        Vec3 p = normal * radii;
        p.y += normal.y > 0 ? stretch : -stretch;
        return p;
    };
    for (int stack = 0; stack < kStacks; ++stack) {
        glBegin(GL_QUAD_STRIP);
        for (int slice = 0; slice <= kSlices; ++slice) {
            Vec3 n;
            const Vec3 lower = point(stack, slice, n);
            vertex(n, lower);
            const Vec3 upper = point(stack + 1, slice, n);
            vertex(n, upper);
        }
        glEnd();
    }
}

void drawShape(const VisualHint& hint) {
    using S = VisualHint::Shape;
    const Vec3 s = hint.size;
    switch (hint.shape) {
        case S::Box: drawBox(s); break;
        case S::Sphere: drawRound(s * 0.5f, 0); break;
        case S::Capsule: {
            // Hemispheres as wide as the thinner horizontal extent, the rest is cylinder.
            const float r = std::fmin(std::fmin(s.x, s.z), s.y) * 0.5f;
            drawRound(Vec3(s.x * 0.5f, r, s.z * 0.5f), s.y * 0.5f - r);
            break;
        }
        case S::Plane: drawRect({0, 1, 0}, {s.x, 0, 0}, {0, 0, s.z}); break;
        case S::Quad: drawRect({0, 0, -1}, {s.x, 0, 0}, {0, s.y, 0}); break;
        case S::None: break;
    }
}

void setUpLighting(const glm::mat4& view) {
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_NORMALIZE);  // object scales and sizes stretch the normals
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);  // planes and quads seen from behind
    const float ambient[] = {0.45f, 0.45f, 0.48f, 1};
    const float diffuse[] = {0.75f, 0.75f, 0.72f, 1};
    const float noAmbient[] = {0, 0, 0, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, noAmbient);
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    // A sun high up, behind and to the right of a camera looking along +Z;
    // given in world space (the view matrix is loaded when it is set).
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(glm::value_ptr(view));
    const float towardsSun[] = {0.35f, 1.0f, -0.6f, 0};
    glLightfv(GL_LIGHT0, GL_POSITION, towardsSun);
}

}  // namespace

void WindowRenderer::draw(World& world, int viewportWidth, int viewportHeight) const {
    glViewport(0, 0, viewportWidth, viewportHeight);
    glClearColor(0.52f, 0.68f, 0.85f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const Camera* camera = Camera::main();
    if (!camera) return;

    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);  // the view flips handedness; depth testing hides back faces
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glShadeModel(GL_SMOOTH);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(glm::value_ptr(camera->projectionMatrix()));
    const glm::mat4 view = camera->viewMatrix();
    setUpLighting(view);
    // Fog towards the far plane, in the sky's colour.
    glEnable(GL_FOG);
    const float fogColour[] = {0.52f, 0.68f, 0.85f, 1};
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogfv(GL_FOG_COLOR, fogColour);
    glFogf(GL_FOG_START, camera->farClip * 0.35f);
    glFogf(GL_FOG_END, camera->farClip * 0.95f);

    for (const SceneObject* object : world.scene().allObjects()) {
        if (!object->visual || object->visual->shape == VisualHint::Shape::None) continue;
        if (!object->activeInHierarchy() || object->destroyed() || object->get<ScreenRect>()) continue;
        const Color c = object->visual->color;
        glColor4f(c.r, c.g, c.b, c.a);
        glLoadMatrixf(glm::value_ptr(view * object->localToWorld()));
        drawShape(*object->visual);
    }

    // Beams and bullets: lines through their world points, unlit; effects
    // while they play: a glowing ball that swells over the play.
    glDisable(GL_LIGHTING);
    glLoadMatrixf(glm::value_ptr(view));
    for (const SceneObject* object : world.scene().allObjects()) {
        if (!object->activeInHierarchy() || object->destroyed()) continue;
        if (const Line* line = object->get<Line>(); line && line->enabled() && line->points.size() >= 2) {
            glLineWidth(std::fmax(2.f, line->width * 30));
            glColor4f(line->color.r, line->color.g, line->color.b, line->color.a);
            glBegin(GL_LINE_STRIP);
            for (const Vec3& p : line->points) glVertex3f(p.x, p.y, p.z);
            glEnd();
        }
        if (const Particles* fx = object->get<Particles>(); fx && fx->enabled() && fx->isPlaying()) {
            glColor4f(1.f, 0.75f, 0.25f, 0.6f);
            glLoadMatrixf(glm::value_ptr(glm::translate(view, object->position())));
            drawRound(Vec3(0.6f), 0);
            glLoadMatrixf(glm::value_ptr(view));
        }
    }
    glLineWidth(1);

    glDisable(GL_FOG);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

}  // namespace hc
