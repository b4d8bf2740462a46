#pragma once
// The built-in player's sense of the streets: the footprints of the
// buildings it has seen, and a way round them on a coarse grid (A*), as a
// person walking a city plans a route round the blocks in view.
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "platform/core/Math.h"

namespace hc {

// A building's ground outline: a turned rectangle.
struct Footprint {
    Vec2 centre{0};    // x, z
    Vec2 halfSize{0};  // half extents along its own x and z
    float yaw = 0;     // degrees
    // Whether ground point `p` lies within the outline grown by `margin`.
    [[nodiscard]] bool covers(Vec2 p, float margin) const;
};

class BotNavigator {
public:
    // Remembers (or updates) a building seen under `id`.
    void building(std::uint64_t id, const Footprint& f) { buildings_[id] = f; }
    // Remembers a spot where the hero could not get on (an unseen wall).
    void blocked(Vec2 p);
    // Forgets those spots (they were guessed wrong when no way is left).
    void forgetBlocked() { blocked_.clear(); }
    // Forgets the spots remembered within `radius` of `p` (what stood there may have moved on).
    void unblock(Vec2 p, float radius);
    [[nodiscard]] bool free(Vec2 p, float margin) const;
    // `p` when it is free, else the nearest free point found round it within `reach` (nullopt: none).
    [[nodiscard]] std::optional<Vec2> nearestFree(Vec2 p, float margin, float reach) const;
    // Whether the straight walk from `a` to `b` keeps `margin` from every building.
    [[nodiscard]] bool clear(Vec2 a, Vec2 b, float margin) const;
    // The next point to walk towards on the way from `from` to `to`: `to` itself
    // when the way is clear, else a corner of a grid route round the buildings;
    // nullopt when no route is found within the search area.
    [[nodiscard]] std::optional<Vec2> nextStep(Vec2 from, Vec2 to) const;
    [[nodiscard]] std::size_t known() const { return buildings_.size(); }

    static constexpr float kMargin = 0.8f;  // how far the hero keeps from walls, m

private:
    std::map<std::uint64_t, Footprint> buildings_;
    std::vector<Vec2> blocked_;
};

}  // namespace hc
