#include "app/window/WindowRenderer.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <limits>

#include "app/window/PlayFeedback.h"
#include "app/window/WindowFigures.h"
#include "app/window/WindowMeshes.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Line.h"
#include "platform/ui/Particles.h"
#include "platform/ui/ScreenRect.h"
#include "vehicles/tyrerotate.h"

namespace hc {

namespace {

constexpr float kSky[] = {0.52f, 0.68f, 0.85f, 1};
constexpr float kGridCell = 4;       // metres between the ground's grid lines, seen from near it
constexpr float kGridReach = 80;     // metres around the camera the grid is drawn, at least
constexpr float kShadowReach = 80;   // metres below a thing its shadow is looked for
constexpr float kMaxCasterSize = 9;  // metres; bigger things (buildings, floors) cast none
constexpr float kPi = 3.14159265358979f;

void setUpLighting(const glm::mat4& view) {
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_NORMALIZE);  // object scales and sizes stretch the normals
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    const float ambient[] = {0.42f, 0.43f, 0.47f, 1};
    const float diffuse[] = {0.78f, 0.76f, 0.7f, 1};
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

// The planes of the view volume (inward normals) of a projection x view matrix.
std::array<glm::vec4, 6> frustumOf(const glm::mat4& m) {
    auto row = [&m](int r) { return glm::vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    std::array<glm::vec4, 6> planes = {row(3) + row(0), row(3) - row(0), row(3) + row(1),
                                       row(3) - row(1), row(3) + row(2), row(3) - row(2)};
    for (glm::vec4& p : planes) p /= std::max(1e-6f, glm::length(glm::vec3(p)));
    return planes;
}

bool inside(const std::array<glm::vec4, 6>& planes, const Vec3& centre, float radius) {
    for (const glm::vec4& p : planes)
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
    return true;
}

// A standing figure: a capsule clearly taller than wide, of a person's height.
bool figure(const VisualHint& hint, const Vec3& extent) {
    return hint.shape == VisualHint::Shape::Capsule && extent.y > 1.0f && extent.y < 3.5f &&
           extent.y > 1.6f * std::max(extent.x, extent.z);
}

// Whether two lengths agree within a tenth.
bool near(float a, float b) { return std::fabs(a - b) <= 0.1f * std::max(std::fabs(a), std::fabs(b)); }

// Where the shape's centre sits in the object's own axes: a figure's or a
// car's origin is at its feet or wheels, and its body (a collider of the same
// shape and size; a trigger zone above a pad is not its body) says where the
// rest of it is; a figure without a body (an actor of an opening) stands on
// its origin.
Vec3 bodyCentre(const SceneObject& object, const VisualHint& hint) {
    using S = VisualHint::Shape;
    const Vec3 s = hint.size;
    switch (hint.shape) {
        case S::Capsule:
            if (const auto* cc = object.get<CharacterController>(); cc && near(cc->height, s.y)) return cc->center;
            if (const auto* c = object.get<CapsuleCollider>(); c && near(c->height, s.y)) return c->center;
            if (!object.get<Collider>() && figure(hint, s)) return Vec3(0, s.y * 0.5f, 0);
            break;
        case S::Box:
            if (const auto* c = object.get<BoxCollider>();
                c && near(c->size.x, s.x) && near(c->size.y, s.y) && near(c->size.z, s.z))
                return c->center;
            break;
        case S::Sphere:
            if (const auto* c = object.get<SphereCollider>(); c && near(2 * c->radius, s.y)) return c->center;
            break;
        default: break;
    }
    return Vec3(0);
}

// The screen box (normalised device x and y) of an upright body centred at
// `centre` with half sizes `half`; false when part of it is behind the eye.
bool screenBox(const glm::mat4& viewProjection, const Vec3& centre, const Vec3& half, Vec2& lo, Vec2& hi) {
    lo = Vec2(std::numeric_limits<float>::infinity());
    hi = -lo;
    for (const float x : {-1.f, 1.f})
        for (const float y : {-1.f, 1.f})
            for (const float z : {-1.f, 1.f}) {
                const glm::vec4 c = viewProjection * glm::vec4(centre + half * Vec3(x, y, z), 1);
                if (c.w <= 1e-3f) return false;
                lo = glm::min(lo, Vec2(c) / c.w);
                hi = glm::max(hi, Vec2(c) / c.w);
            }
    return true;
}

float overlap(const Vec2& aLo, const Vec2& aHi, const Vec2& bLo, const Vec2& bHi) {
    const Vec2 d = glm::max(Vec2(0), glm::min(aHi, bHi) - glm::max(aLo, bLo));
    return d.x * d.y;
}

// A car: a box of a car's proportions (length well over width, lower than a
// van or a tank).
bool car(const VisualHint& hint, const Vec3& extent) {
    return hint.shape == VisualHint::Shape::Box && extent.x >= 1.4f && extent.x <= 3.5f && extent.z >= 3.5f &&
           extent.z <= 7 && extent.y >= 0.9f && extent.y <= 1.6f && extent.z >= 1.6f * extent.x;
}

// A wheel: a part a wheel spinner turns, as wide as it is round.
bool wheel(const SceneObject& object, const Vec3& size) {
    if (!object.get<tyrerotate>() && !object.get<tyrerotate4>() && !object.get<tireroatehummer>()) return false;
    return near(size.y, size.z) && size.x < size.y;
}

// A tank: a box wider and longer than a car, of a tank's height.
bool tank(const VisualHint& hint, const Vec3& extent) {
    return hint.shape == VisualHint::Shape::Box && extent.x >= 2.6f && extent.x <= 4.5f && extent.z >= 4.5f &&
           extent.z <= 9 && extent.y >= 1.4f && extent.y <= 2.6f;
}

}  // namespace

WindowRenderer::WindowRenderer()
    : meshes_(std::make_unique<WindowMeshes>()), figures_(std::make_unique<WindowFigures>(*meshes_)) {}

WindowRenderer::~WindowRenderer() = default;

void WindowRenderer::collect(const SceneObject& object, bool veiled) {
    if (!object.activeInHierarchy() || object.destroyed()) return;  // nothing below is shown either
    if (object.visual && object.visual->shape != VisualHint::Shape::None && !object.get<ScreenRect>()) {
        const VisualHint& hint = *object.visual;
        const Vec3 offset = bodyCentre(object, hint);
        const glm::mat4 model = offset == Vec3(0) ? object.localToWorld()
                                                  : glm::translate(object.localToWorld(), offset);
        const Vec3 scale(glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                         glm::length(glm::vec3(model[2])));
        Vec3 size = hint.size;
        if (hint.shape == VisualHint::Shape::Plane) size.y = 0;
        if (hint.shape == VisualHint::Shape::Quad) size.z = 0;
        const Vec3 extent = size * scale;
        const Vec3 centre(model[3]);
        const float radius = 0.5f * glm::length(extent);
        if (!inside(frustum_, centre, radius)) {
            ++stats_.culled;
        } else {
            const glm::vec4 clip = viewProjection_ * glm::vec4(centre, 1);
            const Vec3 up = glm::normalize(glm::vec3(model[1]) + Vec3(0, 1e-6f, 0));
            const bool flat = (hint.shape == VisualHint::Shape::Plane && std::fabs(up.y) > 0.9f) ||
                              (hint.shape == VisualHint::Shape::Box && std::fabs(up.y) > 0.9f &&
                               std::min(extent.x, extent.z) >= 4 && extent.y < 0.3f * std::min(extent.x, extent.z));
            const bool person = hint.shape == VisualHint::Shape::Capsule && figure(hint, hint.size) &&
                                hint.color.a >= 0.99f;
            veiled = veiled || (person && inFrontOfTheHero(object, centre, extent, clip.w));
            Item item{&object, model, extent, clip.w, flat, person, veiled ? kVeil : 1.f};
            farthest_ = std::max(farthest_, clip.w + radius);
            if (hint.color.a < 0.99f || item.opacity < 1) {
                seeThrough_.push_back(item);
            } else {
                opaque_.push_back(item);
            }
        }
    }
    // What a see-through figure carries (its life markers) is see-through with it.
    for (const ObjectRef& child : object.childRefs())
        if (const SceneObject* c = child.get()) collect(*c, veiled);
}

bool WindowRenderer::inFrontOfTheHero(const SceneObject& object, const Vec3& centre, const Vec3& extent,
                                      float depth) const {
    if (!hero_.object || &object == hero_.object || object.isDescendantOf(*hero_.object)) return false;
    if (depth > hero_.depth - kVeilGap) return false;
    Vec2 lo, hi;
    const float r = 0.5f * std::max(extent.x, extent.z);
    if (!screenBox(viewProjection_, centre, Vec3(r, 0.5f * extent.y, r), lo, hi)) return false;
    return overlap(lo, hi, hero_.lo, hero_.hi) > kVeilCover * (hero_.hi.x - hero_.lo.x) * (hero_.hi.y - hero_.lo.y);
}

void WindowRenderer::findHero(const Scene& scene) {
    hero_ = {};
    const SceneObject* h = scene.findWithTag("Player");
    if (!h || !h->activeInHierarchy() || !h->visual || !figure(*h->visual, h->visual->size)) return;
    const Vec3 size = h->visual->size * h->lossyScale();
    const Vec3 centre = h->transformPoint(bodyCentre(*h, *h->visual));
    const float r = 0.5f * std::max(size.x, size.z);
    if (!screenBox(viewProjection_, centre, Vec3(r, 0.5f * size.y, r), hero_.lo, hero_.hi)) return;
    hero_.depth = (viewProjection_ * glm::vec4(centre, 1)).w;
    hero_.object = h;
}

void WindowRenderer::drawItem(const Item& item, const glm::mat4& view) {
    const VisualHint& hint = *item.object->visual;
    Color c = hint.color;
    c.a *= item.opacity;
    const float flash = feedback_ ? feedback_->flash(PlayFeedback::thingOf(*item.object).serial()) : 0.f;
    if (flash > 0)
        c = {c.r + (1 - c.r) * flash * 0.7f, c.g + (1 - c.g) * flash * 0.7f, c.b + (0.9f - c.b) * flash * 0.7f, c.a};
    glColor4f(c.r, c.g, c.b, c.a);
    glLoadMatrixf(glm::value_ptr(view * item.model));
    const Vec3 s = hint.size;
    using S = VisualHint::Shape;
    // Planes and quads are seen from both sides; closed shapes from outside only.
    if (hint.shape == S::Plane || hint.shape == S::Quad) {
        glDisable(GL_CULL_FACE);
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
    } else {
        glEnable(GL_CULL_FACE);
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
        const bool flipped = glm::determinant(glm::mat3(item.model)) < 0;
        glFrontFace(flipped != frontFaceCw_ ? GL_CW : GL_CCW);
    }
    if (item.person) {
        figures_->draw(*item.object, item.model, s.y, hint.color, flash, view, item.opacity);
        ++stats_.figures;
        return;
    }
    switch (hint.shape) {
        case S::Box:
            if (wheel(*item.object, s)) {
                // A tyre about its own x axis, with a hub and a spoke that show it turn.
                glPushMatrix();
                glScalef(s.x * 0.5f, s.y * 0.5f, s.z * 0.5f);
                glRotatef(90, 0, 0, 1);
                meshes_->limb();
                glPopMatrix();
                glColor4f(0.7f, 0.7f, 0.72f, c.a);
                glPushMatrix();
                glScalef(s.x * 0.56f, s.y * 0.22f, s.z * 0.22f);
                glRotatef(90, 0, 0, 1);
                meshes_->limb();
                glPopMatrix();
                glScalef(s.x * 1.08f, s.y * 0.8f, s.z * 0.14f);
                meshes_->box();
                break;
            }
            glScalef(s.x, s.y, s.z);
            if (item.ground) {
                // A floor's top in tiles, so fog reads right on it from anywhere.
                meshes_->boxSides();
                glTranslatef(0, 0.5f, 0);
                meshes_->tiledPlane();
                break;
            }
            meshes_->box();
            if (car(hint, item.extent)) {
                // A band of windows all round below the roof, a little out of the body.
                glTranslatef(0, 0.24f, 0);
                glScalef(1.02f, 0.24f, 1.02f);
                glColor4f(0.12f, 0.16f, 0.22f, c.a);
                meshes_->box();
            } else if (tank(hint, item.extent)) {
                // Tracks along both sides, a turret on the hull.
                glColor4f(0.13f, 0.13f, 0.12f, c.a);
                for (const float side : {-0.44f, 0.44f}) {
                    glPushMatrix();
                    glTranslatef(side, -0.2f, 0);
                    glScalef(0.16f, 0.62f, 1.02f);
                    meshes_->box();
                    glPopMatrix();
                }
                glColor4f(c.r * 0.85f, c.g * 0.85f, c.b * 0.85f, c.a);
                glTranslatef(0, 0.62f, 0.05f);
                glScalef(0.55f, 0.32f, 0.42f);
                meshes_->box();
            }
            break;
        case S::Sphere:
            glScalef(s.x * 0.5f, s.y * 0.5f, s.z * 0.5f);
            meshes_->sphere();
            break;
        case S::Capsule: {
            // Half spheres as tall as the thinner extent is wide, the rest cylinder.
            const float r = std::fmin(std::fmin(s.x, s.z), s.y) * 0.5f;
            const float stretch = s.y * 0.5f - r;
            const float rx = s.x * 0.5f, rz = s.z * 0.5f;
            glPushMatrix();
            if (stretch > 1e-4f) {
                glPushMatrix();
                glScalef(rx, stretch, rz);
                meshes_->cylinder();
                glPopMatrix();
            }
            glTranslatef(0, stretch, 0);
            glPushMatrix();
            glScalef(rx, r, rz);
            meshes_->upperCap();
            glPopMatrix();
            glTranslatef(0, -2 * stretch, 0);
            glScalef(rx, r, rz);
            meshes_->lowerCap();
            glPopMatrix();
            if (figure(hint, item.extent)) {
                // A visor across the face: which way a figure looks, seen from afar.
                glTranslatef(0, stretch + r * 0.25f, rz * 0.72f);
                glScalef(rx * 1.25f, r * 0.38f, rz * 0.6f);
                glColor4f(c.r * 0.25f + 0.05f, c.g * 0.25f + 0.05f, c.b * 0.25f + 0.07f, c.a);
                meshes_->box();
            }
            break;
        }
        case S::Plane:
            glScalef(s.x, 1, s.z);
            if (item.ground) meshes_->tiledPlane();
            else
                meshes_->plane();
            break;
        case S::Quad:
            glScalef(s.x, s.y, 1);
            meshes_->quad();
            break;
        case S::None: break;
    }
}

// Lines over the top of each floor, every kGridCell metres (more seen from
// high up) around the camera, so that motion over it reads. They sit on the world grid
// (floors turned with the world's axes share it) and darken the floor's colour.
void WindowRenderer::drawGrid(const glm::mat4& view, const Vec3& eye) const {
    glDisable(GL_LIGHTING);
    glLoadMatrixf(glm::value_ptr(view));
    glBegin(GL_LINES);
    for (const Item& item : opaque_) {
        if (!item.ground) continue;
        const Color c = item.object->visual->color;
        glColor4f(c.r * 0.62f, c.g * 0.62f, c.b * 0.62f, 1);
        const Vec3 up = glm::normalize(Vec3(item.model[1]));
        const Vec3 u = glm::normalize(Vec3(item.model[0])), v = glm::normalize(Vec3(item.model[2]));
        const float top = item.object->visual->shape == VisualHint::Shape::Box ? item.extent.y * 0.5f : 0;
        const Vec3 centre = Vec3(item.model[3]) + up * (top + 0.02f);
        // The camera and the world origin in the floor's own axes; seen from
        // high up the cells double in size until a few dozen span the view.
        const Vec3 toEye = eye - centre;
        const float eu = glm::dot(toEye, u), ev = glm::dot(toEye, v);
        float cell = kGridCell;
        while (cell < std::fabs(glm::dot(toEye, up)) / 12 && cell < 4096) cell *= 2;
        const float reach = std::max(kGridReach, cell * 20);
        const float ou = glm::dot(-centre, u), ov = glm::dot(-centre, v);
        const float u0 = std::max(-item.extent.x * 0.5f, eu - reach), u1 = std::min(item.extent.x * 0.5f, eu + reach);
        const float v0 = std::max(-item.extent.z * 0.5f, ev - reach), v1 = std::min(item.extent.z * 0.5f, ev + reach);
        if (u0 >= u1 || v0 >= v1) continue;
        // In pieces, as the floor is in tiles: fog is worked out at their ends.
        auto line = [&](float a0, float b0, float a1, float b1) {
            constexpr int kPieces = 16;
            const Vec3 p = centre + u * a0 + v * b0, step = (u * (a1 - a0) + v * (b1 - b0)) / float(kPieces);
            for (int k = 0; k < kPieces; ++k) {
                const Vec3 from = p + step * float(k), to = from + step;
                glVertex3f(from.x, from.y, from.z);
                glVertex3f(to.x, to.y, to.z);
            }
        };
        for (float a = ou + std::ceil((u0 - ou) / cell) * cell; a <= u1; a += cell) line(a, v0, a, v1);
        for (float b = ov + std::ceil((v0 - ov) / cell) * cell; b <= v1; b += cell) line(u0, b, u1, b);
    }
    glEnd();
    glEnable(GL_LIGHTING);
}

// A soft dark blob on the ground under each caster, shaped by its footprint
// and fainter the higher it floats.
void WindowRenderer::drawShadows(Scene& scene, const glm::mat4& view) {
    const PhysicsScene& physics = scene.physics();
    glDisable(GL_LIGHTING);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -2);
    glLoadMatrixf(glm::value_ptr(view));
    constexpr int kSegments = 20;
    for (const Item* item : casters_) {
        const SceneObject& o = *item->object;
        const Vec3 centre(item->model[3]);
        const std::vector<RayHit> hits = physics.raycastAll(centre, Vec3(0, -1, 0), kShadowReach);
        const RayHit* ground = nullptr;
        for (const RayHit& h : hits) {
            const SceneObject* hit = h.object.get();
            if (!hit || hit == &o || hit->isDescendantOf(o) || o.isDescendantOf(*hit)) continue;
            if (const auto* collider = dynamic_cast<const Collider*>(h.collider); collider && collider->isTrigger)
                continue;
            ground = &h;
            break;
        }
        if (!ground || ground->normal.y < 0.7f) continue;
        const float gap = std::max(0.f, ground->distance - item->extent.y * 0.5f);
        const float alpha = 0.5f * std::clamp(1 - gap / 30, 0.2f, 1.f);
        const float spread = 1 + std::min(gap, 30.f) * 0.015f;
        // The footprint's axes: the thing's own right and forward, laid flat.
        Vec3 right(item->model[0]), forward(item->model[2]);
        right.y = forward.y = 0;
        if (glm::length(right) < 1e-3f || glm::length(forward) < 1e-3f) {
            right = Vec3(1, 0, 0);
            forward = Vec3(0, 0, 1);
        }
        right = glm::normalize(right) * (0.5f * std::max(item->extent.x, 0.3f) * spread * 1.15f);
        forward = glm::normalize(forward) * (0.5f * std::max(item->extent.z, 0.3f) * spread * 1.15f);
        const Vec3 at = ground->point + Vec3(0, 0.03f, 0);
        glBegin(GL_TRIANGLE_FAN);
        glColor4f(0, 0, 0, alpha);
        glVertex3f(at.x, at.y, at.z);
        for (int i = 0; i <= kSegments; ++i) {
            const float a = 2 * kPi * static_cast<float>(i) / kSegments;
            const Vec3 p = at + (right * std::cos(a) + forward * std::sin(a)) * 0.7f;
            glVertex3f(p.x, p.y, p.z);
        }
        glEnd();
        glBegin(GL_QUAD_STRIP);
        for (int i = 0; i <= kSegments; ++i) {
            const float a = 2 * kPi * static_cast<float>(i) / kSegments;
            const Vec3 d = right * std::cos(a) + forward * std::sin(a);
            const Vec3 p = at + d * 0.7f, q = at + d;
            glColor4f(0, 0, 0, alpha);
            glVertex3f(p.x, p.y, p.z);
            glColor4f(0, 0, 0, 0);
            glVertex3f(q.x, q.y, q.z);
        }
        glEnd();
        ++stats_.shadows;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glEnable(GL_LIGHTING);
}

// Beams and bullets: ribbons of their width through their world points,
// turned to face the camera, glowing, with a flare where a beam ends; effects
// while they play: a flash that swells and fades, and a spray of drops or
// sparks in the effect's colour thrown out and falling.
void WindowRenderer::drawEffects(Scene& scene, const glm::mat4& view, const Vec3& eye) const {
    glDisable(GL_LIGHTING);
    glLoadMatrixf(glm::value_ptr(view));
    glDepthMask(GL_FALSE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);  // light adds up
    auto ribbon = [&eye](const Vec3& a, const Vec3& b, float halfWidth) {
        const Vec3 d = b - a;
        Vec3 side = glm::cross(d, eye - (a + b) * 0.5f);
        if (glm::dot(side, side) < 1e-10f) return;
        side = glm::normalize(side) * halfWidth;
        glVertex3f(a.x - side.x, a.y - side.y, a.z - side.z);
        glVertex3f(a.x + side.x, a.y + side.y, a.z + side.z);
        glVertex3f(b.x + side.x, b.y + side.y, b.z + side.z);
        glVertex3f(b.x - side.x, b.y - side.y, b.z - side.z);
    };
    for (const Line* line : scene.findAll<Line>()) {
        const SceneObject& o = line->object();
        if (!line->enabled() || !o.activeInHierarchy() || o.destroyed() || line->points.size() < 2) continue;
        const Color c = line->color;
        const float core = std::max(line->width, 0.03f) * 0.5f;
        // A halo that adds light, round a core in the beam's own colour, a little towards white.
        glBegin(GL_QUADS);
        glColor4f(c.r, c.g, c.b, 0.35f * c.a);
        for (std::size_t i = 1; i < line->points.size(); ++i) ribbon(line->points[i - 1], line->points[i], core * 4);
        glEnd();
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glBegin(GL_QUADS);
        glColor4f(c.r * 0.7f + 0.3f, c.g * 0.7f + 0.3f, c.b * 0.7f + 0.3f, c.a);
        for (std::size_t i = 1; i < line->points.size(); ++i) ribbon(line->points[i - 1], line->points[i], core);
        glEnd();
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glColor4f(c.r * 0.5f + 0.5f, c.g * 0.5f + 0.3f, c.b * 0.5f + 0.2f, 0.5f * c.a);
        glLoadMatrixf(glm::value_ptr(glm::scale(glm::translate(view, line->points.back()), Vec3(core * 6))));
        meshes_->ball();
        glLoadMatrixf(glm::value_ptr(view));
    }
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (const Particles* fx : scene.findAll<Particles>()) {
        const SceneObject& o = fx->object();
        if (!fx->enabled() || !fx->isPlaying() || !o.activeInHierarchy() || o.destroyed()) continue;
        const Vec3 p = o.position();
        if (!inside(frustum_, p, 2)) continue;
        const Color c = fx->color;
        const float life = fx->loop ? 1.f : std::max(0.05f, fx->duration);
        const float age = fx->loop ? std::fmod(fx->age(), 1.f) : std::min(fx->age(), life);
        const float t = age / life;  // 0 .. 1 through the play
        // The flash: swells at once, then fades.
        const float reach = std::max(0.05f, fx->size) * 0.5f;
        const float swell = reach * (0.5f + 0.8f * std::sqrt(std::min(1.f, t * 4)));
        glColor4f(c.r, c.g, c.b, c.a * 0.7f * (1 - t));
        glLoadMatrixf(glm::value_ptr(glm::scale(glm::translate(view, p), Vec3(swell))));
        meshes_->ball();
        // The spray: the same pattern for the same object, thrown up and out, falling back.
        std::uint32_t seed = static_cast<std::uint32_t>(o.serial()) * 2654435761u + 1;
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / 16777216.f;
        };
        const float size = reach * 0.12f * (1 - 0.6f * t);
        for (int i = 0; i < 12; ++i) {
            const float a = next() * 6.2831853f, up = reach * (2.f + 3.f * next()), out = reach * (1.f + 2.5f * next());
            const Vec3 at = p + Vec3(std::cos(a) * out * age, std::max(-1.f, up * age - 4.9f * age * age),
                                     std::sin(a) * out * age);
            glColor4f(c.r, c.g, c.b, c.a * (1 - 0.5f * t));
            glLoadMatrixf(glm::value_ptr(glm::scale(glm::translate(view, at), Vec3(size))));
            meshes_->ball();
        }
    }
    glDepthMask(GL_TRUE);
}

void WindowRenderer::draw(World& world, int viewportWidth, int viewportHeight, const PlayFeedback* feedback) {
    stats_ = {};
    farthest_ = 0;
    feedback_ = feedback;
    now_ = world.time().time;
    figures_->beginFrame(now_, world.time().frameCount);
    glViewport(0, 0, viewportWidth, viewportHeight);
    glClearColor(kSky[0], kSky[1], kSky[2], kSky[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const Camera* camera = Camera::viewing();
    if (!camera) return;

    const glm::mat4 view = camera->viewMatrix();
    viewProjection_ = camera->projectionMatrix() * view;
    frustum_ = frustumOf(viewProjection_);
    opaque_.clear();
    seeThrough_.clear();
    casters_.clear();
    Scene& scene = world.scene();
    findHero(scene);
    for (const ObjectRef& root : scene.roots())
        if (const SceneObject* o = root.get()) collect(*o);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glShadeModel(GL_SMOOTH);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(glm::value_ptr(camera->projectionMatrix()));
    setUpLighting(view);
    // Fog towards the far plane, in the sky's colour.
    // Fog costs every pixel: left off while nothing in view reaches it.
    const float fogStart = camera->farClip * 0.3f;
    if (farthest_ > fogStart) glEnable(GL_FOG);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogfv(GL_FOG_COLOR, kSky);
    glFogf(GL_FOG_START, fogStart);
    glFogf(GL_FOG_END, camera->farClip * 0.95f);

    // Solid things near to far, then the ground under them: hidden pixels fail
    // the depth test before they are shaded. No blending for solid things, and
    // closed shapes show only their outer faces (the winding flips with the
    // view's handedness).
    glDisable(GL_BLEND);
    const bool mirrored = glm::determinant(glm::mat3(view)) < 0;
    frontFaceCw_ = mirrored;
    std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) { return a.depth < b.depth; });
    for (const Item& item : opaque_)
        if (!item.ground) drawItem(item, view);
    for (const Item& item : opaque_)
        if (item.ground) drawItem(item, view);
    drawGrid(view, camera->object().position());
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Shadows under solid things of a figure's or a vehicle's size; parts of a
    // bigger thing (wheels, rotors, wings) leave the shadow to it.
    for (const Item& item : opaque_) {
        const VisualHint& h = *item.object->visual;
        const SceneObject* parent = item.object->parent();
        const bool part = parent && parent->visual && parent->visual->shape != VisualHint::Shape::None;
        if (!item.ground && !part && h.shape != VisualHint::Shape::Plane && h.shape != VisualHint::Shape::Quad &&
            std::max({item.extent.x, item.extent.y, item.extent.z}) <= kMaxCasterSize)
            casters_.push_back(&item);
    }
    for (const Item& item : seeThrough_)
        if (item.person) casters_.push_back(&item);
    drawShadows(scene, view);
    // See-through things far to near, over what they let through.
    std::sort(seeThrough_.begin(), seeThrough_.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
    glDepthMask(GL_FALSE);
    for (const Item& item : seeThrough_) drawItem(item, view);
    glDepthMask(GL_TRUE);
    stats_.drawn = static_cast<int>(opaque_.size() + seeThrough_.size());
    drawEffects(scene, view, camera->object().position());
    if (world.time().frameCount % 120 == 0) figures_->prune();

    glDisable(GL_FOG);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

}  // namespace hc
