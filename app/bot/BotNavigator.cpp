/*
 * Decides where the hero should walk next among the obstacles remembered so far. Building outlines
 * and blocked spots both feed one point test; the straight-line test samples that along a segment,
 * and the ring search and the route search ask it too. A route is only searched for when the
 * straight walk fails, and nothing of it is kept: each call plans afresh from the current position
 * and returns a single point to head for.
 */
#include "app/bot/BotNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

namespace hc {

namespace {

constexpr float kCell = 1.0f;  // grid cell, m
// The grid is 141 cells a side with the walker in the middle, so a route can bend at most about 70
// m away from him on either axis.
constexpr int kReach = 70;     // cells searched in each direction
constexpr float kBlockedRadius = 0.9f;

}  // namespace

bool Footprint::covers(Vec2 p, float margin) const {
    const Vec2 d = p - centre;
    const float reach = halfSize.x + halfSize.y + margin;  // beyond the corners' circle: certainly outside
    if (d.x * d.x + d.y * d.y > reach * reach) return false;
    const float a = -yaw * kDegToRad;
    // The game's yaw turns +Z towards +X; undo it to get the footprint's own axes.
    const float c = std::cos(a), s = std::sin(a);
    // At yaw 90, c is 0 and s is -1, so an offset of (1, 0) becomes local (0, 1): world +X is then
    // the footprint's own +Z.
    const Vec2 local(c * d.x + s * d.y, -s * d.x + c * d.y);
    return std::fabs(local.x) <= halfSize.x + margin && std::fabs(local.y) <= halfSize.y + margin;
}

void BotNavigator::blocked(Vec2 p) {
    // A spot within half a metre of a remembered one adds nothing, so repeated reports of the same
    // place don't grow the list that every point test walks through.
    for (const Vec2& b : blocked_)
        if (glm::distance(b, p) < 0.5f) return;
    blocked_.push_back(p);
}

void BotNavigator::unblock(Vec2 p, float radius) {
    std::erase_if(blocked_, [&](const Vec2& b) { return glm::distance(b, p) < radius; });
}

bool BotNavigator::free(Vec2 p, float margin) const {
    for (const auto& [id, f] : buildings_)
        if (f.covers(p, margin)) return false;
    // Only half the margin is added here: with kMargin a spot keeps the hero 0.9 + 0.4 = 1.3 m
    // away.
    for (const Vec2& b : blocked_)
        if (glm::distance(b, p) < kBlockedRadius + margin * 0.5f) return false;
    return true;
}

std::optional<Vec2> BotNavigator::nearestFree(Vec2 p, float margin, float reach) const {
    if (free(p, margin)) return p;
    for (float r = kCell; r <= reach; r += kCell) {
        // Points on a ring lie about one cell apart, with at least eight: 8 at 1 m, 19 at 3 m. The
        // innermost ring with a free point wins, so the answer is nearest only to within the ring
        // spacing.
        const int around = std::max(8, static_cast<int>(std::ceil(2 * 3.14159265f * r / kCell)));
        for (int k = 0; k < around; ++k) {
            const float a = 2 * 3.14159265f * static_cast<float>(k) / static_cast<float>(around);
            const Vec2 q = p + Vec2(std::cos(a), std::sin(a)) * r;
            if (free(q, margin)) return q;
        }
    }
    return std::nullopt;
}

bool BotNavigator::clear(Vec2 a, Vec2 b, float margin) const {
    const float length = glm::distance(a, b);
    const int steps = std::max(1, static_cast<int>(std::ceil(length / 0.4f)));
    // Samples are at most 0.4 m apart and start after `a`, which is not tested itself: a hero
    // already too close to a wall can still walk away from it. `b` is always tested.
    for (int i = 1; i <= steps; ++i)
        if (!free(a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps)), margin)) return false;
    return true;
}

std::optional<Vec2> BotNavigator::nextStep(Vec2 from, Vec2 to) const {
    if (clear(from, to, kMargin)) return to;
    // A* over a grid centred on `from`; the goal is clamped into the grid.
    const int n = 2 * kReach + 1;
    // `from` falls in column 70, row 70. A target 100 m along x is clamped to column 140, so the
    // search heads for the grid's edge on that side.
    auto cellOf = [&](Vec2 p) {
        const int x = std::clamp(static_cast<int>(std::lround((p.x - from.x) / kCell)) + kReach, 0, n - 1);
        const int y = std::clamp(static_cast<int>(std::lround((p.y - from.y) / kCell)) + kReach, 0, n - 1);
        return y * n + x;
    };
    auto centreOf = [&](int c) {
        return Vec2(from.x + static_cast<float>(c % n - kReach) * kCell,
                    from.y + static_cast<float>(c / n - kReach) * kCell);
    };
    const int start = cellOf(from), goal = cellOf(to);
    std::vector<float> cost(static_cast<std::size_t>(n * n), std::numeric_limits<float>::infinity());
    std::vector<int> came(static_cast<std::size_t>(n * n), -1);
    std::vector<signed char> walkable(static_cast<std::size_t>(n * n), -1);  // -1 unknown, 0 no, 1 yes
    // Each cell is tested against the obstacles at most once. Start and goal count as open
    // regardless, since either may lie within the margin of a wall and would otherwise rule out
    // every route.
    auto open = [&](int c) {
        signed char& w = walkable[static_cast<std::size_t>(c)];
        if (w < 0) w = (c == start || c == goal || free(centreOf(c), kMargin)) ? 1 : 0;
        return w == 1;
    };
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> frontier;
    const Vec2 goalPoint = centreOf(goal);
    cost[static_cast<std::size_t>(start)] = 0;
    frontier.push({glm::distance(centreOf(start), goalPoint), start});
    int reached = -1;
    int expanded = 0;
    // A cell is queued again when a cheaper way to it turns up, and its older entry stays in the
    // queue. The cap counts those repeats too, so it bounds the work as a whole.
    while (!frontier.empty() && expanded < n * n) {
        const auto [f, c] = frontier.top();
        frontier.pop();
        ++expanded;
        if (c == goal) {
            reached = c;
            break;
        }
        const int cx = c % n, cy = c / n;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                if (!dx && !dy) continue;
                const int x = cx + dx, y = cy + dy;
                if (x < 0 || y < 0 || x >= n || y >= n) continue;
                const int next = y * n + x;
                if (!open(next)) continue;
                // No cutting corners past a wall.
                if (dx && dy && (!open(cy * n + x) || !open(y * n + cx))) continue;
                const float step = (dx && dy) ? 1.4142f : 1.0f;
                const float g = cost[static_cast<std::size_t>(c)] + step;
                if (g < cost[static_cast<std::size_t>(next)]) {
                    cost[static_cast<std::size_t>(next)] = g;
                    came[static_cast<std::size_t>(next)] = c;
                    frontier.push({g + glm::distance(centreOf(next), goalPoint), next});
                }
            }
    }
    if (reached < 0) return std::nullopt;
    // Walk back from the goal; aim at the farthest route point in straight view.
    std::vector<int> route;
    // The start cell keeps -1 in `came`, because no step can undercut its cost of 0; that ends the
    // walk back.
    for (int c = reached; c >= 0; c = came[static_cast<std::size_t>(c)]) route.push_back(c);
    std::reverse(route.begin(), route.end());
    // The first step is the fallback when not even that point is in clear view. A route of one
    // cell means the goal shares the start cell, and the aim is then `from` itself.
    Vec2 aim = centreOf(route.size() > 1 ? route[1] : route[0]);
    for (std::size_t i = 1; i < route.size(); ++i) {
        const Vec2 p = centreOf(route[i]);
        // The looser margin, 0.6 m instead of 0.8, keeps points that pass close to a wall in view.
        // The scan stops at the first hidden point, so the aim never skips ahead to a later
        // stretch that happens to be visible.
        if (!clear(from, p, kMargin * 0.75f)) break;
        aim = p;
    }
    return aim;
}

}  // namespace hc
