#pragma once
// `herocity map`: a scene drawn from above as SVG, for the people who make
// the scenes: buildings (navigation obstacles), the walkable navigation
// mesh, routes with their direction, spawn points, destinations, pick-ups and
// the hero's start; with a bot run, the hero's trail, the enemies' trails and
// where each kill happened.
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace hc {

class World;

struct MapTrail {
    std::vector<Vec2> hero;                  // x, z every quarter second
    std::vector<std::vector<Vec2>> enemies;  // one trail per enemy
    std::vector<Vec2> kills;                 // where enemies fell
    std::string outcome;
};

struct MapOptions {
    int scene = 3;
    std::filesystem::path out;  // the SVG file to write
    bool bot = false;           // draw the trail of a bot run too
    std::uint32_t seed = 1;
    double seconds = 3600;             // the bot run's longest
    std::filesystem::path contentDir;  // empty: the game's content
};

class SceneMap {
public:
    // The `herocity map` command: loads the scene, draws it (with a bot run's
    // trail when asked) and writes the file. Problems go to `err`; returns the exit status.
    static int command(const MapOptions& options, std::ostream& err);
    // Draws the loaded scene of `world` (and the trail when given) as an SVG document.
    [[nodiscard]] static std::string draw(World& world, const MapTrail* trail = nullptr);
    // Plays the loaded scene with the built-in player (up to `seconds`) and records its trail.
    [[nodiscard]] static MapTrail recordBotRun(World& world, std::uint32_t seed, double seconds);
};

}  // namespace hc
