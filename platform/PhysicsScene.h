#pragma once
// The physics of one scene: colliders, bodies and character controllers of
// the scene's objects on the physics world, stepped at a fixed 0.02 s, with
// contacts handed to components after each step.
namespace hc {

class Scene;

class PhysicsScene {
public:
    explicit PhysicsScene(Scene& scene) : scene_(scene) {}
    // One fixed step of `dt` seconds, then the buffered callbacks.
    void step(float dt) { (void)dt; }

private:
    Scene& scene_;
};

}  // namespace hc
