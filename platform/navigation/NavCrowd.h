#pragma once
// Agents walking a NavMesh: each follows a path to its destination, steers
// around the others and stops within its stopping distance. Knows nothing of
// scene objects; callers keep an AgentId per agent and read positions back
// after update(). Not thread-safe: use one crowd from one thread.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavTypes.h"

namespace hc {

// Outcome of NavCrowd::add: a handle, or the reason there is none.
struct NavAgentResult {
    AgentId id;         // default (never valid) on failure
    std::string error;  // what went wrong and how to fix it; empty on success
    [[nodiscard]] bool ok() const { return error.empty(); }
};

class NavCrowd {
public:
    // Largest number of agents a crowd grows to.
    static constexpr int kMaxCapacity = 1 << 16;

    // A crowd on `mesh` (shared: kept alive by the crowd) with room for
    // `capacity` agents before it grows (doubling, which re-creates the
    // library crowd; cheap below a few thousand agents). Agents may be at most
    // `maxAgentRadius` m wide. Throws std::invalid_argument for a null mesh,
    // capacity outside [1, kMaxCapacity] or maxAgentRadius <= 0.
    explicit NavCrowd(std::shared_ptr<const NavMesh> mesh, int capacity = 256, float maxAgentRadius = 1.0f);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    // Adds a standing agent at the mesh point nearest `position` (within
    // NavMesh::kDefaultSearchExtents). Fails for bad params or off-mesh positions.
    [[nodiscard]] NavAgentResult add(glm::vec3 position, const AgentParams& params);
    // Removes the agent; its id (and copies of it) go stale. False for a stale id.
    bool remove(AgentId id);
    // Replaces the agent's parameters. False for a stale id or params that fail validate().
    bool setParams(AgentId id, const AgentParams& params);
    // Sends the agent to `destination` (m). Cheap to call every frame with a
    // moving target: small moves adjust the current path instead of planning
    // anew. An unreachable or off-mesh destination takes the agent to the
    // nearest reachable point. False for a stale id or no mesh within 50 m.
    bool setDestination(AgentId id, glm::vec3 destination);
    // Clears the destination; the agent stands still. False for a stale id.
    bool stop(AgentId id);
    // A disabled agent stands where it is, takes no part in steering and keeps
    // its destination; re-enabling resumes it. False for a stale id.
    bool setEnabled(AgentId id, bool enabled);
    // Moves the agent to the mesh point nearest `position`, keeping its
    // destination. False for a stale id or an off-mesh position.
    bool teleport(AgentId id, glm::vec3 position);
    // Advances all agents by `dt` seconds. dt <= 0 (paused) changes nothing;
    // long frames are split into steps of at most 1/20 s (at most 5 steps).
    void update(float dt);

    // True while `id` names a live agent of this crowd.
    [[nodiscard]] bool contains(AgentId id) const;
    // Position on the mesh, m; nullopt for a stale id.
    [[nodiscard]] std::optional<glm::vec3> position(AgentId id) const;
    // Velocity, m/s (zero when standing or disabled); nullopt for a stale id.
    [[nodiscard]] std::optional<glm::vec3> velocity(AgentId id) const;
    // Distance left along the path, m: to the destination, or to the nearest
    // reachable point when it is unreachable; straight-line while the path is
    // still being planned; 0 without a destination. nullopt for a stale id.
    [[nodiscard]] std::optional<float> remainingDistance(AgentId id) const;
    // True when the agent has a destination and a path to it (full or partial)
    // has been found, including after arriving. False for a stale id.
    [[nodiscard]] bool hasPath(AgentId id) const;
    // True once the agent stands within its stopping distance of where its
    // path ends, or has stopped at the edge of a crowd already standing there.
    [[nodiscard]] bool hasArrived(AgentId id) const;
    // False for a disabled agent or a stale id.
    [[nodiscard]] bool isEnabled(AgentId id) const;

    // Live agents, enabled or not.
    [[nodiscard]] std::size_t agentCount() const;
    // Agents the crowd holds before it next grows.
    [[nodiscard]] int capacity() const;
    // The mesh the agents walk on (kept alive by the crowd).
    [[nodiscard]] const NavMesh& mesh() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace hc
