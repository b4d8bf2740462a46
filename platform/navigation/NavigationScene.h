#pragma once
// The navigation of one scene: a mesh built (on first use) from the static
// box colliders content marks "walkable" or "obstacle", and the crowd of
// NavAgent components moving over it. Without any marked geometry agents
// walk straight to their destinations.
#include <memory>
#include <vector>

namespace hc {

class Scene;
class NavAgent;
class NavMesh;
class NavCrowd;

class NavigationScene {
public:
    explicit NavigationScene(Scene& scene);
    ~NavigationScene();
    NavigationScene(const NavigationScene&) = delete;
    NavigationScene& operator=(const NavigationScene&) = delete;

    // Moves every agent by `dt` scaled seconds (0: everything stays still).
    void update(float dt);
    // Builds the mesh now from the scene's marked colliders (also done on first use).
    void build();
    [[nodiscard]] bool hasMesh() const { return mesh_ != nullptr; }
    // The mesh, built on first use; null when the scene marks no geometry.
    [[nodiscard]] const NavMesh* mesh() {
        ensureBuilt();
        return mesh_.get();
    }

    void addAgent(NavAgent& a);
    void removeAgent(NavAgent& a);
    // Drops the mesh, the crowd and every agent at once (scene unload).
    void clear();

private:
    void ensureBuilt();
    void moveStraight(NavAgent& a, float dt);
    Scene& scene_;
    std::shared_ptr<NavMesh> mesh_;
    std::unique_ptr<NavCrowd> crowd_;
    std::vector<NavAgent*> agents_;
    bool built_ = false;
};

}  // namespace hc
