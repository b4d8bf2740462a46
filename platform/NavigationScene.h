#pragma once
// The navigation of one scene: a mesh built from the static geometry marked
// walkable, and the crowd of agents moving over it.
namespace hc {

class Scene;

class NavigationScene {
public:
    explicit NavigationScene(Scene& scene) : scene_(scene) {}
    // Moves every agent by `dt` scaled seconds.
    void update(float dt) { (void)dt; }

private:
    Scene& scene_;
};

}  // namespace hc
