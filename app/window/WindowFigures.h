#pragma once
// The people of the 3D view: every figure (a capsule of a person's size) is
// drawn as a head, a torso, arms and legs posed by FigurePose from what it is
// doing — its animator state or clip, how fast it moves, whether it flies or
// has died — and dressed for its role: the hero in his suit and cape, street
// enemies, the brutes, the duel's fighters, police, citizens, the pizza boy,
// the cook and the allies. The body's colour is the figure's own (its drawing hint);
// the role adds the rest. A figure struck a moment ago flashes.
//
// Between frames it keeps, per figure, where it was and how far it has
// walked (so the legs swing with the ground covered) and when its clip or
// state began.
#include <cstdint>
#include <unordered_map>

#include <glm/mat4x4.hpp>

#include "app/window/FigurePose.h"
#include "platform/core/Math.h"
#include "platform/core/ObjectRef.h"

namespace hc {

class SceneObject;
class WindowMeshes;
struct VisualHint;

class WindowFigures {
public:
    enum class Role { Hero, Enemy, Brute, Gunner, Duel, Police, Citizen, PizzaBoy, Cook, Ally, Dead, Other };

    explicit WindowFigures(const WindowMeshes& meshes) : meshes_(meshes) {}

    // The role that dresses `object`.
    [[nodiscard]] static Role roleOf(const SceneObject& object);

    // Starts a frame drawn at game time `now` (scaled seconds since the scene loaded).
    void beginFrame(double now, std::uint64_t frame);

    // Draws the figure of `object` whose body (a capsule `height` tall) is
    // centred by `centre` (its model matrix), seen through `view`; `flash`
    // (0..1) lights it up as struck; below 1 `opacity` lets what is behind show
    // through (drawn after the solid things, with blending).
    void draw(const SceneObject& object, const glm::mat4& centre, float height, const Color& colour, float flash,
              const glm::mat4& view, float opacity = 1);

    // Forgets the figures that are gone (and all of them after a scene load).
    void prune();

    // What the figure of `object` is doing now (tracked across frames).
    [[nodiscard]] FigureMotion motionOf(const SceneObject& object, const Vec3& feet, Role role);

private:
    struct Track {
        ObjectRef figure;  // reads as null once the figure is gone
        Vec3 position{0};
        double seenAt = 0;  // game time of the last look
        std::uint64_t frame = 0;
        float speed = 0;  // smoothed, m/s
        float stride = 0;
        FigureAction action = FigureAction::Idle;
        double actionSince = 0;
        bool clipPlaying = false;  // its clip was playing at the last look (a replay starts the action anew)
        bool fresh = true;
    };
    void drawDressed(const FigurePose& pose, Role role, const Color& body, float flash, bool moving,
                     const glm::mat4& base, float opacity) const;

    const WindowMeshes& meshes_;
    std::unordered_map<std::uint64_t, Track> tracks_;
    double now_ = 0;
    std::uint64_t frame_ = 0;
};

}  // namespace hc
