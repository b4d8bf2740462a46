#pragma once
// A navigation mesh: the walkable surface of a scene's static geometry as
// convex polygons, built once per scene load, with path and position queries.
// The world is cut into square tiles built independently (and in parallel):
// a square-kilometre city of 300 buildings builds in about 1.3 s on two cores.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/navigation/NavTypes.h"

class dtNavMesh;  // opaque here; only the navigation .cpp files see the library

namespace hc {

class NavMesh;

// Outcome of NavMesh::build: a mesh, or the reason there is none.
struct NavBuildResult {
    std::shared_ptr<NavMesh> mesh;  // null on failure
    std::string error;              // what went wrong and how to fix it; empty on success
    [[nodiscard]] bool ok() const { return mesh != nullptr; }
};

class NavMesh {
public:
    // Default half size of the box searched around a query point for the mesh, m.
    static constexpr glm::vec3 kDefaultSearchExtents{2.0f, 4.0f, 2.0f};

    // Builds the mesh of `geometry` (copied from; not kept). Never throws for
    // bad input: an empty or malformed geometry, bad settings, no walkable
    // surface or a library failure come back as `error`.
    [[nodiscard]] static NavBuildResult build(const NavGeometry& geometry, const NavBuildSettings& settings = {});

private:
    struct Impl;
    struct Key {
        explicit Key() = default;
    };

public:
    // Made only by build(); use that.
    NavMesh(Key, std::unique_ptr<Impl> impl);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Closest point on the mesh to `point` within `searchExtents` (half size
    // of the search box, m; at most 64 tiles across each way); nullopt when no
    // polygon is inside the box, or the point lies beyond 1e6 m on any axis.
    [[nodiscard]] std::optional<glm::vec3> nearestPoint(glm::vec3 point,
                                                        glm::vec3 searchExtents = kDefaultSearchExtents) const;
    // Straight path (corners) from `from` to `to`, both snapped to the mesh
    // within `searchExtents`. An unreachable `to` gives a Partial path to the
    // nearest reachable point.
    [[nodiscard]] NavPath findPath(glm::vec3 from, glm::vec3 to, glm::vec3 searchExtents = kDefaultSearchExtents) const;
    // True when `point` lies over a polygon and within `maxHeightOffset` m
    // (>= 0) of its surface. Queries are safe from several threads (they take turns).
    [[nodiscard]] bool isOnMesh(glm::vec3 point, float maxHeightOffset = 0.5f) const;

    // Tiles holding ground (empty ones are left out).
    [[nodiscard]] int tileCount() const;
    // Walkable polygons over all tiles.
    [[nodiscard]] int polygonCount() const;
    // The corners of every walkable polygon, in order, for drawing the mesh.
    [[nodiscard]] std::vector<std::vector<glm::vec3>> polygonOutlines() const;
    // The settings the mesh was built with (agent size, cell size).
    [[nodiscard]] const NavBuildSettings& settings() const;
    // The library mesh, owned by this object: for NavCrowd, and for measuring the
    // crowd against the library used directly.
    [[nodiscard]] dtNavMesh* detourMesh() const;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace hc
