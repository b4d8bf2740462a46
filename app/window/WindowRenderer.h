#pragma once
// The 3D view of the window front-end: every active world-space object with a
// visual hint, seen through the main camera (the camera of the object tagged
// "MainCamera"), drawn with fixed-function OpenGL (GL 2.1 compatibility
// profile): one sun, fog towards the far plane, grid lines on the ground, a soft
// shadow under each figure, vehicle and loose thing, beams and effects.
// People are articulated figures (WindowFigures), wheels turn as round
// wheels, what PlayFeedback reports struck flashes, and a figure standing
// between the eye and the hero, covering him, is drawn see-through.
//
// Only what the view can see is drawn (objects outside it are culled); the
// shapes are display lists made once, and the per-frame lists keep their
// storage, so a frame allocates nothing once the scene has settled.
#include <array>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/core/Math.h"

namespace hc {

class Scene;
class SceneObject;
class World;
class PlayFeedback;
class WindowFigures;
class WindowMeshes;
struct VisualHint;

class WindowRenderer {
public:
    // Needs the window's GL context current; keeps GL objects until destroyed.
    WindowRenderer();
    ~WindowRenderer();
    WindowRenderer(const WindowRenderer&) = delete;
    WindowRenderer& operator=(const WindowRenderer&) = delete;

    // Clears the viewport (drawable pixels) and draws the scene of `world` from
    // the main camera; only the clear happens when there is no main camera.
    // `feedback`, when given, says what was struck a moment ago.
    void draw(World& world, int viewportWidth, int viewportHeight, const PlayFeedback* feedback = nullptr);

    // What the last draw did, for benchmarks and diagnostics.
    struct Stats {
        int drawn = 0;    // shapes drawn
        int culled = 0;   // shapes outside the view
        int shadows = 0;  // shadows laid on the ground
        int figures = 0;  // people drawn as figures
    };
    [[nodiscard]] const Stats& stats() const { return stats_; }

private:
    struct Item {
        const SceneObject* object;
        glm::mat4 model;  // localToWorld
        Vec3 extent;      // world-space size of the shape (x, y, z along its own axes)
        float depth;      // distance along the view, for sorting see-through things
        bool ground;      // a floor or road: gets the grid
        bool person;      // drawn as a figure
        float opacity;    // below 1 for a figure drawn see-through
    };
    // The hero as the view shows him: whom a figure in front of him must not hide.
    struct HeroOnScreen {
        const SceneObject* object = nullptr;
        Vec2 lo{0}, hi{0};  // his screen box, normalised device coordinates
        float depth = 0;    // distance along the view
    };
    // A figure nearer the eye than the hero that covers a good part of him is
    // drawn see-through, so a crowd round him never hides him or his blows.
    static constexpr float kVeil = 0.35f;      // its opacity then
    static constexpr float kVeilGap = 0.3f;    // m nearer than the hero it must stand
    static constexpr float kVeilCover = 0.2f;  // the share of the hero's screen box it must cover
    void findHero(const Scene& scene);
    [[nodiscard]] bool inFrontOfTheHero(const SceneObject& object, const Vec3& centre, const Vec3& extent,
                                        float depth) const;
    // Gathers what `object` and its children show; `veiled`: a figure above it is drawn see-through.
    void collect(const SceneObject& object, bool veiled = false);
    void drawItem(const Item& item, const glm::mat4& view);
    void drawGrid(const glm::mat4& view, const Vec3& eye) const;
    void drawShadows(Scene& scene, const glm::mat4& view);
    void drawEffects(Scene& scene, const glm::mat4& view, const Vec3& eye) const;

    std::unique_ptr<WindowMeshes> meshes_;
    std::unique_ptr<WindowFigures> figures_;
    const PlayFeedback* feedback_ = nullptr;
    double now_ = 0;  // game seconds of the scene at this draw
    std::vector<Item> opaque_, seeThrough_;
    HeroOnScreen hero_;
    std::vector<const Item*> casters_;
    glm::mat4 viewProjection_{1};
    std::array<glm::vec4, 6> frustum_{};
    Stats stats_;
    bool frontFaceCw_ = false;  // the view mirrors the world
    float farthest_ = 0;        // metres along the view to the far side of the farthest thing in view
};

}  // namespace hc
