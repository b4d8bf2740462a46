#pragma once
// Value types of the navigation layer: the input geometry and build settings
// of a NavMesh, path query results, and the per-agent parameters and handles
// of a NavCrowd. All lengths are metres, speeds m/s, angles degrees; +Y is up.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace hc {

// What a box or triangle of navigation geometry is to agents.
enum class NavArea : unsigned char {
    Obstacle,  // blocks: rasterised as solid, never walkable (walls, buildings)
    Walkable,  // ground an agent may stand on, if not steeper than the max slope
};

// An oriented box, metres, filled solid: every vertical line through it is
// blocked from where it enters the box to where it leaves. For a walkable
// box the face a line leaves through (its top) is ground, if not steeper than
// the max slope; ground inside or under any box is cut away.
struct NavBox {
    glm::vec3 centre{0.0f};
    glm::vec3 halfExtents{0.0f};                 // each >= 0
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // unit quaternion
    NavArea area = NavArea::Obstacle;
};

// Input of NavMesh::build: boxes (floors, walls, buildings) and any other
// surfaces as triangles. Triangles are rasterised as thin surfaces, so a
// closed triangle mesh stays hollow (ground inside it is kept if tall
// enough); use boxes for solids. Boxes are also much cheaper to build from.
struct NavGeometry {
    std::vector<NavBox> boxes;
    std::vector<glm::vec3> vertices;  // world positions, metres
    std::vector<int> indices;         // three vertex indices per triangle
    // One per triangle. A walkable triangle counts as ground only when its
    // normal (counter-clockwise winding seen from above = up) is within the
    // max slope of +Y.
    std::vector<NavArea> areas;

    // Appends a box; `halfExtents` in metres (each >= 0), `rotation` a unit quaternion.
    void addBox(glm::vec3 centre, glm::vec3 halfExtents, glm::quat rotation, bool walkable) {
        boxes.push_back({centre, halfExtents, rotation, walkable ? NavArea::Walkable : NavArea::Obstacle});
    }
    // Triangles given by vertices/indices; boxes are not made of triangles.
    [[nodiscard]] std::size_t triangleCount() const { return indices.size() / 3; }
    // True when there is nothing to build from: no boxes and no triangles.
    [[nodiscard]] bool empty() const { return boxes.empty() && indices.empty(); }
};

// Voxel and agent settings for NavMesh::build. Defaults suit a city in metres
// and people-sized agents; the mesh is built for this one agent size (agents
// up to agentRadius wide keep clear of walls exactly).
struct NavBuildSettings {
    float cellSize = 0.3f;        // horizontal voxel edge, m (> 0)
    float cellHeight = 0.2f;      // vertical voxel edge, m (> 0)
    float agentHeight = 1.8f;     // clearance an agent needs above ground, m
    float agentRadius = 0.4f;     // ground closer than this to walls is cut away, m
    float agentMaxClimb = 0.4f;   // step height an agent walks up, m
    float agentMaxSlope = 45.0f;  // steepest walkable ground, degrees in [0, 90)
    int tileSizeCells = 128;      // tile edge in cells; tiles are built independently
    int buildThreads = 0;         // worker threads for tiles; 0 = one per core
};

// How a path query ended.
enum class NavPathStatus {
    Complete,  // the path reaches the (snapped) destination
    Partial,   // destination unreachable: the path ends at the nearest reachable point
    NoPath,    // start or destination not within the search extent of the mesh
};

// Result of NavMesh::findPath: the corners of the straight path, start first.
struct NavPath {
    NavPathStatus status = NavPathStatus::NoPath;
    std::vector<glm::vec3> corners;  // world positions on the mesh, metres
};

// Handle to an agent of a NavCrowd. A removed agent's handle goes stale and
// is refused by every call; the default handle is never valid.
struct AgentId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;  // 0 = never issued
    friend bool operator==(const AgentId&, const AgentId&) = default;
};

// Movement parameters of one agent.
struct AgentParams {
    float maxSpeed = 3.5f;          // m/s (>= 0)
    float maxAcceleration = 8.0f;   // m/s² (>= 0)
    float radius = 0.4f;            // m (> 0, at most the crowd's maxAgentRadius)
    float height = 1.8f;            // m (> 0)
    float stoppingDistance = 0.5f;  // the agent halts this close to its destination, m (>= 0)

    // Empty when usable, otherwise what is wrong and how to fix it.
    [[nodiscard]] std::string validate() const;
};

}  // namespace hc
