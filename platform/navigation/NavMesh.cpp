/*
 * Builds a Detour navigation mesh from triangles and boxes with Recast, then answers
 * nearest-point, path and on-mesh queries against it. NavMesh::build validates its input, works
 * out the bounds and tile grid, and sorts the geometry into tiles. Worker threads then run the
 * Recast pipeline on separate tiles, sharing one read-only BuildInput and each writing its own
 * TileOutput. Once they have joined, one thread adds the packed tiles to the mesh and sets up the
 * query object. The query methods share that object, whose search state changes during a call, so
 * they take a mutex. Build failures come back as text in the result, not as exceptions.
 */
#include "platform/navigation/NavMesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <exception>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

namespace hc {

namespace {

// Library objects freed through the library's own allocators.
struct NavDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
    // Packed tile data comes from dtCreateNavMeshData, which allocates through Detour, so dtFree
    // is its match and delete[] would not be.
    void operator()(unsigned char* p) const { dtFree(p); }
};
template <class T>
using NavPtr = std::unique_ptr<T, NavDeleter>;

constexpr unsigned short kWalkableFlag = 1;  // Detour polygon flag every ground polygon has
constexpr unsigned char kGroundArea = 0;     // Detour area id of ground polygons
constexpr int kVertsPerPoly = 6;
constexpr int kMaxQueryNodes = 16384;  // A* node pool of the query object
constexpr int kMaxPathPolys = 4096;
constexpr int kMaxCorners = 256;
constexpr int kRefBits = 22;  // tile + polygon bits of a 32-bit polygon ref (10 are salt)
// Leaves at least 256 polygons per tile, which caps the mesh at 2^(22 - 8) = 16384 tiles.
constexpr int kMinPolyBits = 8;

// Collects the library's error lines so a failure can say why.
class BuildContext final : public rcContext {
public:
    // True switches logging on; with it off rcContext would not pass messages to doLog.
    BuildContext() : rcContext(true) {}
    std::string errors;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        // Warnings and progress lines are dropped. Each buildTile call has its own context, so the
        // string needs no lock.
        if (category != RC_LOG_ERROR) return;
        if (!errors.empty()) errors += "; ";
        // A negative length would turn into a huge size_t, so it is raised to 0 first.
        errors.append(msg, static_cast<std::size_t>(std::max(0, len)));
    }
};

// Everything the tile workers share, read-only.
struct BuildInput {
    // The four pointers borrow the arguments of build(), which joins its workers before it
    // returns.
    const NavBuildSettings* settings = nullptr;
    const std::vector<glm::vec3>* vertices = nullptr;
    const std::vector<int>* indices = nullptr;
    const std::vector<NavBox>* boxes = nullptr;
    std::vector<unsigned char> triAreas;      // Recast area per triangle
    float minUp = 0.0f;                       // cos(max slope): least normal height of ground
    std::vector<std::vector<int>> tileTris;   // triangles touching each tile (with border)
    std::vector<std::vector<int>> tileBoxes;  // boxes touching each tile (with border)
    // Bounds of all the geometry, with the bottom lowered to a multiple of the cell height and the
    // top raised by the agent height.
    glm::vec3 bmin{0.0f}, bmax{0.0f};
    int tilesX = 0, tilesZ = 0;
    int maxPolysPerTile = 0;
    // Common to all tiles except for bmin and bmax, which buildTile fills in on its own copy.
    rcConfig config{};
};

// What one tile produced: packed data with its size, or an error text, or neither when the tile
// has nothing to walk on.
struct TileOutput {
    NavPtr<unsigned char> data;
    int size = 0;
    std::string error;
};

// The mesh covers this far from the origin on each axis, m (float keeps
// about 6 cm of precision there, a fifth of a cell), and this many cells on a side.
constexpr float kMaxCoordinate = 1e6f;
// 16777216 cells; build() compares against it in double before any cell count becomes an int.
constexpr double kMaxCellsPerSide = 1 << 24;

bool finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool withinReach(glm::vec3 v) {
    return finite(v) && glm::all(glm::lessThanEqual(glm::abs(v), glm::vec3(kMaxCoordinate)));
}

// floor(v) as an int clamped to [lo, hi] (NaN gives lo): no float-to-int overflow for any v.
int floorIndex(float v, int lo, int hi) {
    const float f = std::floor(v);
    // The test is negated because NaN fails every comparison and so lands here. The cast at the
    // end is reached only by values strictly inside the range, where it cannot overflow.
    if (!(f >= static_cast<float>(lo))) return lo;
    if (f >= static_cast<float>(hi)) return hi;
    return static_cast<int>(f);
}
// Uses ceil(v) = -floor(-v), so the limits swap places and change sign: 2.3 becomes floor(-2.3) =
// -3 and then 3. NaN gives hi here, the opposite end from floorIndex.
int ceilIndex(float v, int lo, int hi) { return -floorIndex(-v, -hi, -lo); }

std::string text(glm::vec3 v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%g %g %g", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    return buf;
}

void boxBounds(const NavBox& b, glm::vec3& lo, glm::vec3& hi) {
    // Normalising accepts rotations that are only roughly of unit length; checkGeometry has
    // already refused those too close to zero length to divide by.
    const glm::quat r = glm::normalize(b.rotation);
    // Half size of the rotated box's axis-aligned bounds.
    const glm::mat3 m = glm::mat3_cast(r);
    // Each rotated axis adds its absolute components times its half extent. Half extents (2, 1, 1)
    // turned 90 degrees about Y give e = (1, 1, 2).
    const glm::vec3 e = glm::abs(m[0]) * b.halfExtents.x + glm::abs(m[1]) * b.halfExtents.y +
                        glm::abs(m[2]) * b.halfExtents.z;
    lo = b.centre - e;
    hi = b.centre + e;
}

// Cell boundaries at or below / at or above height `h` over the field's
// base. A height on a boundary, up to rounding, stays on it: floors at
// whole multiples of the cell height come out exactly at their height.
// Clamped to [lo, hi] (the span range of the field) before becoming ints.
int cellBelow(float h, float ch, int lo, int hi) { return floorIndex(h / ch + 1e-3f, lo, hi); }
// The mirror of cellBelow: a quotient of 3.0000002 stays at boundary 3 instead of rising to 4.
int cellAbove(float h, float ch, int lo, int hi) { return ceilIndex(h / ch - 1e-3f, lo, hi); }

// Fills each heightfield column that `box` touches with a span from where
// the box starts to where it ends along the column's centre line. A column
// touched only at its side counts too (the box is grown by half a cell
// across), so walls thinner than a cell still block. The span is ground
// when the box is walkable and the face the line leaves through (its top
// there) has a normal within the max slope of +Y (`minUp` = cos(max slope)).
void fillBox(rcContext& ctx, rcHeightfield& hf, const NavBox& box, int mergeClimb, float minUp) {
    glm::vec3 lo, hi;
    boxBounds(box, lo, hi);
    const float cs = hf.cs, ch = hf.ch;
    // The lower index may reach one past the last column and the upper index may drop to -1. A box
    // wholly outside the field therefore gives x0 > x1 or z0 > z1 and is skipped, rather than
    // being clamped onto the edge columns.
    const int x0 = floorIndex((lo.x - hf.bmin[0]) / cs, 0, hf.width);
    const int x1 = floorIndex((hi.x - hf.bmin[0]) / cs, -1, hf.width - 1);
    const int z0 = floorIndex((lo.z - hf.bmin[2]) / cs, 0, hf.height);
    const int z1 = floorIndex((hi.z - hf.bmin[2]) / cs, -1, hf.height - 1);
    if (x0 > x1 || z0 > z1) return;
    // Box space: a column is the line base + t * up, base in the y = 0 plane.
    // up[a] is also the height component of the normal of the box face on the
    // +a side, so the face a column leaves through has normal height |up[a]|.
    const glm::mat3 toWorld = glm::mat3_cast(glm::normalize(box.rotation));
    // The transpose of a rotation is its inverse, so this turns world directions into box
    // directions. Its columns are the world axes seen from the box, which is where up and stepX
    // come from.
    const glm::mat3 toBox = glm::transpose(toWorld);
    const glm::vec3 up = toBox[1];
    const glm::vec3 stepX = toBox[0] * cs;
    // Half a cell's width along each box axis: how far a cell reaches beyond its centre.
    glm::vec3 h = box.halfExtents;
    // Projects the square cell onto each box axis. With 0.3 m cells an unrotated box grows by 0.15
    // m in x and z, and one turned 45 degrees about Y by about 0.21 m. The vertical axis of an
    // upright box does not grow, so its floor height is kept.
    for (int a = 0; a < 3; ++a) h[a] += 0.5f * cs * (std::abs(toWorld[a].x) + std::abs(toWorld[a].z));
    const bool walkable = box.area == NavArea::Walkable;
    // Whole cells in the field's height. build() refuses geometry of RC_SPAN_MAX_HEIGHT cells or
    // more, so top + 1 still fits in a span and in the unsigned short casts below.
    const int top = static_cast<int>(std::floor((hf.bmax[1] - hf.bmin[1]) / ch));
    // True for a box turned only about Y, or flipped upside down. Its upper face is level, so this
    // branch needs no slope test per column.
    const bool upright = std::abs(up[0]) < 1e-6f && std::abs(up[2]) < 1e-6f;
    if (upright) {
        // Every column meets the box over the same heights: a footprint test is enough.
        const float minY = box.centre.y - box.halfExtents.y, maxY = box.centre.y + box.halfExtents.y;
        // Clamping would otherwise turn a box below the base into a span in the lowest cell.
        if (maxY < hf.bmin[1]) return;
        const int smin = cellBelow(minY - hf.bmin[1], ch, 0, top);
        // At least one cell thick, so a box with no height still leaves a span. With 0.2 m cells
        // over a base of 0, a flat box at y = 1 fills cell 5 to 6, and a box from 0 to 0.5 fills 0
        // to 3.
        const int smax = cellAbove(maxY - hf.bmin[1], ch, smin + 1, top + 1);
        const unsigned char area = walkable ? RC_WALKABLE_AREA : RC_NULL_AREA;
        for (int z = z0; z <= z1; ++z) {
            const glm::vec3 rowStart{hf.bmin[0] + (static_cast<float>(x0) + 0.5f) * cs, 0.0f,
                                     hf.bmin[2] + (static_cast<float>(z) + 0.5f) * cs};
            // Recomputed for each row, so rounding from the repeated stepX additions cannot build
            // up beyond one row.
            glm::vec3 o = toBox * (rowStart - box.centre);
            // Where spans in a column meet and their tops are within mergeClimb, rcAddSpan keeps
            // the larger area id. RC_WALKABLE_AREA is larger than RC_NULL_AREA, so a low obstacle
            // on ground takes over the ground's walkable mark.
            for (int x = x0; x <= x1; ++x, o += stepX)
                if (std::abs(o.x) <= h.x && std::abs(o.z) <= h.z)
                    rcAddSpan(&ctx, hf, x, z, static_cast<unsigned short>(smin), static_cast<unsigned short>(smax),
                              area, mergeClimb);
        }
        return;
    }
    for (int z = z0; z <= z1; ++z) {
        const glm::vec3 rowStart{hf.bmin[0] + (static_cast<float>(x0) + 0.5f) * cs, 0.0f,
                                 hf.bmin[2] + (static_cast<float>(z) + 0.5f) * cs};
        glm::vec3 o = toBox * (rowStart - box.centre);
        for (int x = x0; x <= x1; ++x, o += stepX) {
            // Clips the column's line against the three pairs of box faces. As the line is base +
            // t * up with its base at y = 0, the parameters are world heights: enter is the
            // highest entry and leave the lowest exit.
            float enter = -1e30f, leave = 1e30f;
            int exitAxis = 1;
            bool inside = true;
            for (int a = 0; a < 3 && inside; ++a) {
                // The line runs parallel to this pair of faces, so it never crosses them. It is
                // either between them all the way or misses the box, and dividing by up[a] would
                // blow up.
                if (std::abs(up[a]) < 1e-6f) {
                    inside = std::abs(o[a]) <= h[a];
                    continue;
                }
                // When up[a] is negative the line meets the +a face first, hence the swap that
                // follows.
                float t0 = (-h[a] - o[a]) / up[a], t1 = (h[a] - o[a]) / up[a];
                if (t0 > t1) std::swap(t0, t1);
                enter = std::max(enter, t0);
                // The face pair with the lowest exit is the one the line leaves through. Its axis
                // is kept for the slope test below; on a tie the earlier axis stays.
                if (t1 < leave) {
                    leave = t1;
                    exitAxis = a;
                }
                inside = enter <= leave;
            }
            if (!inside || leave < hf.bmin[1]) continue;
            const int smin = cellBelow(enter - hf.bmin[1], ch, 0, top);
            const int smax = cellAbove(leave - hf.bmin[1], ch, smin + 1, top + 1);
            // A box tilted 30 degrees about X has |up| = (0, 0.87, 0.5). With a 45 degree limit
            // minUp is 0.71, so columns leaving through its broad top are ground and those leaving
            // through the tilted side are not.
            const bool ground = walkable && std::abs(up[exitAxis]) > minUp;
            rcAddSpan(&ctx, hf, x, z, static_cast<unsigned short>(smin), static_cast<unsigned short>(smax),
                      ground ? RC_WALKABLE_AREA : RC_NULL_AREA, mergeClimb);
        }
    }
}

// True when some face of a walkable box is flat enough to stand on.
bool hasWalkableTop(const NavBox& b, float minUp) {
    if (b.area != NavArea::Walkable) return false;
    // toWorld[a].y equals the up[a] that fillBox compares, so both apply the same slope limit. The
    // absolute value covers the two opposite faces of an axis. Size is not considered, so a box
    // too narrow for the agent still passes here and build() finds out after erosion.
    const glm::mat3 toWorld = glm::mat3_cast(glm::normalize(b.rotation));
    for (int a = 0; a < 3; ++a)
        if (std::abs(toWorld[a].y) > minUp) return true;
    return false;
}

// Returns the first problem as a message, or an empty string when the settings can be used. Both
// cell sizes are checked before the later tests divide by them.
std::string checkSettings(const NavBuildSettings& s) {
    auto positive = [](float v) { return std::isfinite(v) && v > 0.0f; };
    auto nonNegative = [](float v) { return std::isfinite(v) && v >= 0.0f; };
    const std::string where = "NavMesh::build: NavBuildSettings.";
    if (!positive(s.cellSize) || s.cellSize < 1e-3f) return where + "cellSize must be >= 0.001 m (0.3 suits a city)";
    if (!positive(s.cellHeight) || s.cellHeight < 1e-3f)
        return where + "cellHeight must be >= 0.001 m (0.2 suits a city)";
    // Three cells is the least walkable height Recast accepts: with 0.2 m cells the agent must be
    // at least 0.6 m tall.
    if (!positive(s.agentHeight) || s.agentHeight < 3.0f * s.cellHeight)
        return where + "agentHeight must be at least 3 cellHeight; raise it or lower cellHeight";
    if (!nonNegative(s.agentRadius)) return where + "agentRadius must be >= 0 m";
    if (s.agentRadius / s.cellSize > 250.0f) return where + "agentRadius is too many cells; raise cellSize";
    if (!nonNegative(s.agentMaxClimb)) return where + "agentMaxClimb must be >= 0 m";
    // Span heights are stored in a limited number of bits, so heights counted in cells must stay
    // under Recast's maximum.
    if (s.agentHeight / s.cellHeight >= static_cast<float>(RC_SPAN_MAX_HEIGHT) ||
        s.agentMaxClimb / s.cellHeight >= static_cast<float>(RC_SPAN_MAX_HEIGHT))
        return where + "agentHeight and agentMaxClimb must each be under " + std::to_string(RC_SPAN_MAX_HEIGHT) +
               " cellHeight; lower them or raise cellHeight";
    // Staying below 90 degrees keeps the cosine above zero, so a vertical face, whose normal has
    // no height component, never counts as ground.
    if (!std::isfinite(s.agentMaxSlope) || s.agentMaxSlope < 0.0f || s.agentMaxSlope >= 90.0f)
        return where + "agentMaxSlope must be in [0, 90) degrees";
    if (s.tileSizeCells < 16 || s.tileSizeCells > 1024)
        return where + "tileSizeCells must be in [16, 1024] (128 is a good size)";
    if (s.buildThreads < 0) return where + "buildThreads must be >= 0 (0 = one per core)";
    return {};
}

// Returns the first problem or an empty string. Later steps index vertices and normalise rotations
// without checks of their own and depend on this having passed.
std::string checkGeometry(const NavGeometry& g) {
    const std::string where = "NavMesh::build: ";
    if (g.boxes.empty() && g.indices.empty())
        return where + "geometry is empty; add the ground with NavGeometry::addBox(..., walkable = true)";
    if (g.indices.size() % 3 != 0)
        return where + "NavGeometry.indices has " + std::to_string(g.indices.size()) +
               " entries, not a multiple of 3; give three vertex indices per triangle";
    if (g.areas.size() != g.triangleCount())
        return where + "NavGeometry.areas has " + std::to_string(g.areas.size()) + " entries for " +
               std::to_string(g.triangleCount()) + " triangles; give one area per triangle";
    const std::string reach = "; the navigation mesh covers coordinates within +-1e6 m of the origin";
    // Every vertex is checked, even one that no triangle uses, because build() takes its bounds
    // from the whole list.
    for (std::size_t i = 0; i < g.vertices.size(); ++i) {
        if (!finite(g.vertices[i]))
            return where + "NavGeometry.vertices[" + std::to_string(i) + "] is not finite; fix the source geometry";
        if (!withinReach(g.vertices[i]))
            return where + "NavGeometry.vertices[" + std::to_string(i) + "] at " + text(g.vertices[i]) +
                   " is out of reach" + reach + "; move the geometry closer or leave it out";
    }
    const int n = static_cast<int>(g.vertices.size());
    // triangleAreas, bucketGeometry and buildTile read vertices through these indices with no
    // further range check.
    for (std::size_t i = 0; i < g.indices.size(); ++i)
        if (g.indices[i] < 0 || g.indices[i] >= n)
            return where + "triangle " + std::to_string(i / 3) + " refers to vertex " + std::to_string(g.indices[i]) +
                   " but there are only " + std::to_string(n) + " vertices; fix NavGeometry.indices";
    for (NavArea a : g.areas)
        if (a != NavArea::Walkable && a != NavArea::Obstacle)
            return where + "NavGeometry.areas holds an unknown area value; use NavArea::Walkable or NavArea::Obstacle";
    for (std::size_t i = 0; i < g.boxes.size(); ++i) {
        const NavBox& b = g.boxes[i];
        // Only a zero-length or non-finite rotation is refused here; other lengths are normalised
        // where the box is used.
        const glm::vec4 q{b.rotation.x, b.rotation.y, b.rotation.z, b.rotation.w};
        if (!finite(b.centre) || !finite(b.halfExtents) || glm::any(glm::lessThan(b.halfExtents, glm::vec3(0.0f))) ||
            !std::isfinite(glm::length(q)) || glm::length(q) < 1e-6f)
            return where + "NavGeometry.boxes[" + std::to_string(i) +
                   "] needs a finite centre, half extents >= 0 and a unit rotation; fix the box";
        if (b.area != NavArea::Walkable && b.area != NavArea::Obstacle)
            return where + "NavGeometry.boxes[" + std::to_string(i) +
                   "] has an unknown area value; use NavArea::Walkable or NavArea::Obstacle";
        // Tests the rotated bounds and not just the centre: a box centred at x = 999999 with a
        // half extent of 5 ends at 1000004 and is refused.
        glm::vec3 lo, hi;
        boxBounds(b, lo, hi);
        if (!withinReach(lo) || !withinReach(hi))
            return where + "NavGeometry.boxes[" + std::to_string(i) + "] (centre " + text(b.centre) +
                   ", half extents " + text(b.halfExtents) + ") reaches out of range" + reach +
                   "; move or shrink the box, or leave it out";
    }
    return {};
}

// Recast area of each triangle: walkable ground only if marked so and not too steep.
std::vector<unsigned char> triangleAreas(const NavGeometry& g, float maxSlopeDegrees) {
    const float minUp = std::cos(glm::radians(maxSlopeDegrees));
    std::vector<unsigned char> areas(g.triangleCount(), RC_NULL_AREA);
    for (std::size_t t = 0; t < areas.size(); ++t) {
        if (g.areas[t] != NavArea::Walkable) continue;
        const glm::vec3& a = g.vertices[g.indices[3 * t]];
        const glm::vec3& b = g.vertices[g.indices[3 * t + 1]];
        const glm::vec3& c = g.vertices[g.indices[3 * t + 2]];
        // The direction follows the winding, so ground triangles must run counterclockwise seen
        // from above. (0,0,0), (0,0,1), (1,0,0) gives +Y; swapping the last two gives -Y, and the
        // triangle is then rasterised as an obstacle.
        const glm::vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        // The length test leaves slivers without area unwalkable and avoids dividing by zero.
        if (len > 1e-12f && n.y / len > minUp) areas[t] = RC_WALKABLE_AREA;
    }
    return areas;
}

// The Recast pipeline for one tile: rasterise, filter, erode, partition,
// trace contours, polygonise, then pack as Detour tile data. A tile with no
// walkable ground yields no data and no error.
TileOutput buildTile(const BuildInput& in, int tx, int tz) {
    TileOutput out;
    const std::string where = "NavMesh::build: tile (" + std::to_string(tx) + ", " + std::to_string(tz) + "): ";
    const std::vector<int>& tris = in.tileTris[static_cast<std::size_t>(tz * in.tilesX + tx)];
    const std::vector<int>& boxes = in.tileBoxes[static_cast<std::size_t>(tz * in.tilesX + tx)];
    if (tris.empty() && boxes.empty()) return out;

    // A private copy, because the input is shared with the other workers and the bounds differ per
    // tile.
    rcConfig cfg = in.config;
    const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    // Each tile is built with a border of its neighbours' geometry. With 128 cells of 0.3 m and a
    // border of 5, tile 1 runs from 36.9 m to 78.3 m past the base, which is 138 cells and matches
    // cfg.width.
    cfg.bmin[0] = in.bmin.x + static_cast<float>(tx) * tileWorld - border;
    cfg.bmin[1] = in.bmin.y;
    cfg.bmin[2] = in.bmin.z + static_cast<float>(tz) * tileWorld - border;
    cfg.bmax[0] = in.bmin.x + static_cast<float>(tx + 1) * tileWorld + border;
    cfg.bmax[1] = in.bmax.y;
    cfg.bmax[2] = in.bmin.z + static_cast<float>(tz + 1) * tileWorld + border;

    BuildContext ctx;
    auto fail = [&](const char* step) {
        // Starts from a fresh output, so a failed tile never carries data along with its error.
        TileOutput failed;
        failed.error = where + step + " failed" + (ctx.errors.empty() ? "" : ": " + ctx.errors) +
                       " (try a larger cellSize or smaller tileSizeCells)";
        return failed;
    };

    NavPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("creating the heightfield");
    const std::vector<glm::vec3>& verts = *in.vertices;
    const std::vector<int>& idx = *in.indices;
    // Unwalkable triangles are rasterised as well, since they must block the space they occupy.
    for (int t : tris) {
        const auto i = static_cast<std::size_t>(t) * 3;
        if (!rcRasterizeTriangle(&ctx, &verts[idx[i]].x, &verts[idx[i + 1]].x, &verts[idx[i + 2]].x,
                                 in.triAreas[static_cast<std::size_t>(t)], *solid, cfg.walkableClimb))
            return fail("rasterising");
    }
    for (int b : boxes) fillBox(ctx, *solid, (*in.boxes)[static_cast<std::size_t>(b)], cfg.walkableClimb, in.minUp);
    // Only the clearance filter. No low-obstacle filter: obstacles stay solid,
    // so only those lower than the climb height (merged into the ground
    // below) are stepped over, like kerbs. No ledge filter: erosion already
    // keeps agents off drops, and it would also cap slopes well below the max
    // slope (at a rise of agentMaxClimb over two cells).
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    NavPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return fail("compacting the heightfield");
    // Freed as soon as the compact copy exists, because every worker holds fields of this size at
    // the same time.
    solid.reset();
    // The compact field keeps only walkable spans, so zero means this tile has obstacles but no
    // ground.
    if (chf->spanCount == 0) return out;
    // Pulls the ground back from walls and drops by the agent's radius, so a path can treat the
    // agent as a point. With a radius of 0 there is nothing to remove.
    if (cfg.walkableRadius > 0 && !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf))
        return fail("eroding by the agent radius");
    // Layer partitioning: a third cheaper than watershed regions and made
    // for tiles (no thin slivers at tile edges); polygons are a little less even.
    if (!rcBuildLayerRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea)) return fail("partitioning regions");

    NavPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return fail("tracing contours");
    if (contours->nconts == 0) return out;
    NavPtr<rcPolyMesh> poly(rcAllocPolyMesh());
    if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly)) return fail("building polygons");
    contours.reset();
    if (poly->npolys == 0) return out;
    // The polygon number has to fit in the bits of a polygon ref left over by the tile number.
    if (poly->npolys > in.maxPolysPerTile) {
        out.error = where + std::to_string(poly->npolys) + " polygons exceed the " +
                    std::to_string(in.maxPolysPerTile) + " a tile may hold; lower tileSizeCells";
        return out;
    }
    // 0xffff marks an unused index in the 16-bit polygon data, so Detour takes fewer vertices than
    // that. Checking here gives a message that names the remedy.
    if (poly->nverts >= 0xffff) {
        out.error = where + "too many vertices in one tile; lower tileSizeCells";
        return out;
    }
    NavPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
        return fail("building the height detail");
    // The height detail samples this field, so it can go only now.
    chf.reset();

    for (int i = 0; i < poly->npolys; ++i) {
        // The flag is derived from the Recast area, so it must be set before the next line
        // overwrites that area. A polygon with flag 0 would never pass the query filter.
        poly->flags[i] = poly->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;
        poly->areas[i] = kGroundArea;
    }
    // Zeroed, so fields not set below, such as those for off-mesh connections, mean none.
    dtNavMeshCreateParams params{};
    params.verts = poly->verts;
    params.vertCount = poly->nverts;
    params.polys = poly->polys;
    params.polyAreas = poly->areas;
    params.polyFlags = poly->flags;
    params.polyCount = poly->npolys;
    params.nvp = poly->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.tileX = tx;
    // Detour calls the second grid axis y; here it runs along world z.
    params.tileY = tz;
    params.tileLayer = 0;
    // Recast has already taken the border off these bounds, so neighbouring tiles meet edge to
    // edge.
    std::copy(poly->bmin, poly->bmin + 3, params.bmin);
    std::copy(poly->bmax, poly->bmax + 3, params.bmax);
    // Detour wants these three in metres, unlike the cell counts in cfg.
    params.walkableHeight = in.settings->agentHeight;
    params.walkableRadius = in.settings->agentRadius;
    params.walkableClimb = in.settings->agentMaxClimb;
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* raw = nullptr;
    if (!dtCreateNavMeshData(&params, &raw, &out.size)) return fail("packing the tile");
    // Takes ownership of the buffer, so it is freed if the tile never reaches the mesh.
    out.data.reset(raw);
    return out;
}

// Adds `item` to every tile that the footprint lo..hi (grown by the border) touches.
void bucket(const BuildInput& in, std::vector<std::vector<int>>& tiles, int item, glm::vec3 lo, glm::vec3 hi) {
    const float tileWorld = static_cast<float>(in.config.tileSize) * in.config.cs;
    const float border = static_cast<float>(in.config.borderSize) * in.config.cs;
    // With 38.4 m tiles and a 1.5 m border, an item from 37 m to 38 m past the base goes into
    // tiles 0 and 1, because tile 1's border reaches back to 36.9 m. The clamp keeps items on the
    // far edge in the last tile.
    const int x0 = floorIndex((lo.x - border - in.bmin.x) / tileWorld, 0, in.tilesX - 1);
    const int x1 = floorIndex((hi.x + border - in.bmin.x) / tileWorld, 0, in.tilesX - 1);
    const int z0 = floorIndex((lo.z - border - in.bmin.z) / tileWorld, 0, in.tilesZ - 1);
    const int z1 = floorIndex((hi.z + border - in.bmin.z) / tileWorld, 0, in.tilesZ - 1);
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) tiles[static_cast<std::size_t>(z * in.tilesX + x)].push_back(item);
}

// Needs the tile counts, bounds and config set beforehand. The lists are laid out row by row as z
// * tilesX + x, the same formula buildTile uses to find its own.
void bucketGeometry(BuildInput& in) {
    const std::size_t tiles = static_cast<std::size_t>(in.tilesX) * static_cast<std::size_t>(in.tilesZ);
    in.tileTris.assign(tiles, {});
    in.tileBoxes.assign(tiles, {});
    const std::vector<glm::vec3>& v = *in.vertices;
    const std::vector<int>& idx = *in.indices;
    for (std::size_t t = 0; t * 3 < idx.size(); ++t) {
        const glm::vec3 &a = v[idx[3 * t]], &b = v[idx[3 * t + 1]], &c = v[idx[3 * t + 2]];
        bucket(in, in.tileTris, static_cast<int>(t), glm::min(a, glm::min(b, c)), glm::max(a, glm::max(b, c)));
    }
    for (std::size_t i = 0; i < in.boxes->size(); ++i) {
        glm::vec3 lo, hi;
        boxBounds((*in.boxes)[i], lo, hi);
        bucket(in, in.tileBoxes, static_cast<int>(i), lo, hi);
    }
}

// The fewest bits that can number n things: 1 needs 0, 5 needs 3 and 16384 needs 14. The shift
// would overflow for n above 2^31; build() passes at most 16384.
int bitsFor(unsigned int n) {
    int bits = 0;
    while ((1u << bits) < n) ++bits;
    return bits;
}

}  // namespace

struct NavMesh::Impl {
    NavBuildSettings settings;
    NavPtr<dtNavMesh> mesh;
    // Declared after the mesh so that it is destroyed first, as it keeps a pointer to the mesh.
    NavPtr<dtNavMeshQuery> query;  // guarded by queryMutex: it keeps search state
    mutable std::mutex queryMutex;
    dtQueryFilter filter;
    int tiles = 0;
    int polygons = 0;
};

NavMesh::NavMesh(Key, std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here because destroying the unique_ptr needs the complete Impl type.
NavMesh::~NavMesh() = default;

// Runs in a fixed order: checks, bounds, config, tile grid, parallel tile builds, then mesh and
// query on the calling thread. The result gets its mesh only as the last step, so an earlier
// failure returns an error alone.
NavBuildResult NavMesh::build(const NavGeometry& geometry, const NavBuildSettings& settings) {
    NavBuildResult result;
    auto failure = [](std::string error) {
        NavBuildResult failed;
        failed.error = std::move(error);
        return failed;
    };
    if (std::string e = checkSettings(settings); !e.empty()) return failure(std::move(e));
    if (std::string e = checkGeometry(geometry); !e.empty()) return failure(std::move(e));
    try {
        BuildInput in;
        in.settings = &settings;
        in.vertices = &geometry.vertices;
        in.indices = &geometry.indices;
        in.boxes = &geometry.boxes;
        in.minUp = std::cos(glm::radians(settings.agentMaxSlope));
        in.triAreas = triangleAreas(geometry, settings.agentMaxSlope);
        // Looks for ground before the expensive work. This also means there is at least one vertex
        // or box, so the bounds below come out finite.
        const bool walkableTriangle = std::any_of(in.triAreas.begin(), in.triAreas.end(),
                                                  [](unsigned char a) { return a != RC_NULL_AREA; });
        const bool walkableBox = std::any_of(geometry.boxes.begin(), geometry.boxes.end(),
                                             [&](const NavBox& b) { return hasWalkableTop(b, in.minUp); });
        if (!walkableTriangle && !walkableBox)
            return failure(
                "NavMesh::build: no walkable surface: nothing is marked NavArea::Walkable with a "
                "slope under agentMaxSlope; mark the ground boxes walkable");
        // Starts inside out, so the first vertex or box replaces both ends.
        in.bmin = glm::vec3(std::numeric_limits<float>::max());
        in.bmax = glm::vec3(-std::numeric_limits<float>::max());
        for (const glm::vec3& v : geometry.vertices) {
            in.bmin = glm::min(in.bmin, v);
            in.bmax = glm::max(in.bmax, v);
        }
        for (const NavBox& b : geometry.boxes) {
            glm::vec3 lo, hi;
            boxBounds(b, lo, hi);
            in.bmin = glm::min(in.bmin, lo);
            in.bmax = glm::max(in.bmax, hi);
        }
        in.bmax.y += settings.agentHeight;  // room above the highest floor
        // Heights are stored in whole cells from the base: on a multiple of
        // the cell height, floors at y = 0 (and every cellHeight) are exact.
        in.bmin.y = std::floor(in.bmin.y / settings.cellHeight) * settings.cellHeight;
        if ((in.bmax.y - in.bmin.y) / settings.cellHeight >= static_cast<float>(RC_SPAN_MAX_HEIGHT))
            return failure("NavMesh::build: the geometry is " + std::to_string(in.bmax.y - in.bmin.y) +
                           " m tall, too many cells of cellHeight; raise cellHeight");

        rcConfig& cfg = in.config;
        cfg.cs = settings.cellSize;
        cfg.ch = settings.cellHeight;
        cfg.walkableSlopeAngle = settings.agentMaxSlope;
        // Rounded against the agent: height and radius up, climb down. With cells of 0.3 by 0.2 m,
        // a height of 1.7 becomes 9 cells, a climb of 0.5 becomes 2 and a radius of 0.4 becomes 2.
        cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
        cfg.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / cfg.ch));
        cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
        // 12 m expressed in cells, for example 48 with 0.25 m cells.
        cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
        cfg.maxSimplificationError = 1.3f;
        // Connected regions smaller than 64 cells are dropped unless they reach the tile border,
        // where they may continue in the next tile. At 0.3 m cells that is 5.76 square metres.
        cfg.minRegionArea = 8 * 8;
        cfg.maxVertsPerPoly = kVertsPerPoly;
        cfg.detailSampleDist = cfg.cs * 6.0f;
        cfg.detailSampleMaxError = cfg.ch;
        cfg.tileSize = settings.tileSizeCells;
        // Erosion near the tile edge must see what lies beyond it, or each tile would be trimmed
        // along its seams. The 3 extra cells leave room past the eroded strip.
        cfg.borderSize = cfg.walkableRadius + 3;
        cfg.width = cfg.tileSize + 2 * cfg.borderSize;
        cfg.height = cfg.width;

        // Computed in double and tested before rcCalcGridSize turns the same quotients into ints.
        const double cellsX = (static_cast<double>(in.bmax.x) - in.bmin.x) / cfg.cs;
        const double cellsZ = (static_cast<double>(in.bmax.z) - in.bmin.z) / cfg.cs;
        if (cellsX > kMaxCellsPerSide || cellsZ > kMaxCellsPerSide)
            return failure("NavMesh::build: the geometry is " + std::to_string(in.bmax.x - in.bmin.x) + " by " +
                           std::to_string(in.bmax.z - in.bmin.z) + " m, too many cells of cellSize " +
                           std::to_string(cfg.cs) + " m; raise cellSize");
        int gridW = 0, gridH = 0;
        rcCalcGridSize(&in.bmin.x, &in.bmax.x, cfg.cs, &gridW, &gridH);
        // Rounds up, so 300 cells in tiles of 128 need 3. The minimum of 1 covers geometry thinner
        // than half a cell, whose grid comes out as 0.
        in.tilesX = std::max(1, (gridW + cfg.tileSize - 1) / cfg.tileSize);
        in.tilesZ = std::max(1, (gridH + cfg.tileSize - 1) / cfg.tileSize);
        // Each side can be up to about a million tiles, so the product needs 64 bits.
        const long long tileCount = static_cast<long long>(in.tilesX) * in.tilesZ;
        if (tileCount > (1ll << (kRefBits - kMinPolyBits)))
            return failure("NavMesh::build: the geometry needs " + std::to_string(tileCount) +
                           " tiles, more than a mesh can address; raise tileSizeCells or cellSize");
        const int tileBits = bitsFor(static_cast<unsigned int>(tileCount));
        // Bits not used for the tile number go to polygons, up to 16. A single tile gets 65536
        // polygons, 100 tiles use 7 bits and leave 32768 each, and the maximum of 16384 tiles
        // leaves 256.
        in.maxPolysPerTile = 1 << std::min(16, kRefBits - tileBits);
        bucketGeometry(in);

        std::vector<TileOutput> outputs(static_cast<std::size_t>(tileCount));
        // Hands each tile number to exactly one thread. The outputs vector already has its full
        // size and each thread writes only the element it drew, so no lock is needed.
        std::atomic<int> next{0};
        auto work = [&] {
            for (int i = next++; i < tileCount; i = next++) {
                // An exception leaving a thread function would end the program, so it becomes that
                // tile's error.
                try {
                    outputs[static_cast<std::size_t>(i)] = buildTile(in, i % in.tilesX, i / in.tilesX);
                } catch (const std::exception& e) {
                    outputs[static_cast<std::size_t>(i)].error = std::string("NavMesh::build: ") + e.what();
                }
            }
        };
        // hardware_concurrency may return 0 when the count is unknown.
        const unsigned int cores = std::max(1u, std::thread::hardware_concurrency());
        // Never more threads than tiles. By default it is one per core up to 8, so 16 cores give
        // 8; an explicit buildThreads is not held to 8.
        const int threads = static_cast<int>(
            std::min<long long>(tileCount, settings.buildThreads > 0 ? settings.buildThreads : std::min(cores, 8u)));
        {
            std::vector<std::jthread> workers;
            // Starts at 1 because the calling thread does a share of the work itself. The jthreads
            // join at the end of this scope, also when starting one throws, so the outputs are
            // complete before they are read.
            for (int t = 1; t < threads; ++t) workers.emplace_back(work);
            work();
        }
        // Goes in tile order, so the error reported does not depend on which thread finished
        // first.
        for (const TileOutput& o : outputs)
            if (!o.error.empty()) return failure(o.error);

        auto impl = std::make_unique<Impl>();
        impl->settings = settings;
        impl->mesh.reset(dtAllocNavMesh());
        dtNavMeshParams params{};
        // Must be the same corner buildTile measures from, so that Detour finds tiles by position
        // where they were built.
        std::copy(&in.bmin.x, &in.bmin.x + 3, params.orig);
        params.tileWidth = static_cast<float>(cfg.tileSize) * cfg.cs;
        params.tileHeight = params.tileWidth;
        params.maxTiles = static_cast<int>(tileCount);
        params.maxPolys = in.maxPolysPerTile;
        if (!impl->mesh || dtStatusFailed(impl->mesh->init(&params)))
            return failure("NavMesh::build: the navigation mesh could not be set up (out of memory?)");
        for (TileOutput& o : outputs) {
            if (!o.data) continue;
            // With DT_TILE_FREE_DATA the mesh takes the buffer over only when this succeeds. On
            // failure the NavPtr still owns it and frees it, which is why release() comes
            // afterwards.
            if (dtStatusFailed(impl->mesh->addTile(o.data.get(), o.size, DT_TILE_FREE_DATA, 0, nullptr)))
                return failure("NavMesh::build: a tile could not be added to the mesh");
            static_cast<void>(o.data.release());  // the mesh owns and frees it now
            ++impl->tiles;
        }
        for (int i = 0; i < impl->mesh->getMaxTiles(); ++i) {
            // The cast selects the public const overload of getTile; the non-const one is private.
            // Slots without a tile have a null header.
            const dtMeshTile* tile = static_cast<const dtNavMesh&>(*impl->mesh).getTile(i);
            if (tile && tile->header) impl->polygons += tile->header->polyCount;
        }
        if (impl->polygons == 0)
            return failure(
                "NavMesh::build: no walkable surface left: every walkable area is narrower than "
                "2 x agentRadius or lower than agentHeight under obstacles; widen the ground "
                "or lower the agent size");
        impl->query.reset(dtAllocNavMeshQuery());
        // The query keeps this raw pointer. Moving the Impl pointer into the NavMesh leaves the
        // mesh at the same address.
        if (!impl->query || dtStatusFailed(impl->query->init(impl->mesh.get(), kMaxQueryNodes)))
            return failure("NavMesh::build: the path query could not be set up (out of memory?)");
        impl->filter.setIncludeFlags(kWalkableFlag);
        impl->filter.setExcludeFlags(0);
        result.mesh = std::make_shared<NavMesh>(Key{}, std::move(impl));
    } catch (const std::exception& e) {
        result.error = std::string("NavMesh::build: ") + e.what();
    }
    return result;
}

namespace {
// The library visits every tile position a search box covers, whether a tile
// is there or not: a box is at most this many tiles across each way.
constexpr float kMaxSearchTiles = 64;

// Search extents the library can use: finite tile numbers, bounded work.
glm::vec3 usableExtents(glm::vec3 e, const NavBuildSettings& s) {
    // With 128-cell tiles of 0.3 m this allows 2457.6 m to each side.
    const float across = kMaxSearchTiles * static_cast<float>(s.tileSizeCells) * s.cellSize;
    // A negative extent counts as its absolute value. The vertical cap of 2e6 m spans the whole
    // coordinate range, so it never hides a polygon from a point within reach.
    return glm::min(glm::abs(e), glm::vec3(across, 2 * kMaxCoordinate, across));
}
}  // namespace

std::optional<glm::vec3> NavMesh::nearestPoint(glm::vec3 point, glm::vec3 searchExtents) const {
    // Points out of the mesh's range (or not numbers) are on no polygon.
    if (!withinReach(point) || !finite(searchExtents)) return std::nullopt;
    searchExtents = usableExtents(searchExtents, impl_->settings);
    std::lock_guard lock(impl_->queryMutex);
    dtPolyRef ref = 0;
    glm::vec3 nearest{0.0f};
    const dtStatus s = impl_->query->findNearestPoly(&point.x, &searchExtents.x, &impl_->filter, &ref, &nearest.x);
    // Finding nothing is a success with ref 0, so both have to be tested.
    if (dtStatusFailed(s) || ref == 0) return std::nullopt;
    return nearest;
}

NavPath NavMesh::findPath(glm::vec3 from, glm::vec3 to, glm::vec3 searchExtents) const {
    NavPath path;
    if (!withinReach(from) || !withinReach(to) || !finite(searchExtents)) return path;
    searchExtents = usableExtents(searchExtents, impl_->settings);
    std::lock_guard lock(impl_->queryMutex);
    dtNavMeshQuery& q = *impl_->query;
    dtPolyRef startRef = 0, endRef = 0;
    glm::vec3 start{0.0f}, end{0.0f};
    // The statuses are not needed: a search that fails or finds nothing leaves its ref at 0, which
    // is tested below. start and end become the nearest points on the mesh.
    q.findNearestPoly(&from.x, &searchExtents.x, &impl_->filter, &startRef, &start.x);
    q.findNearestPoly(&to.x, &searchExtents.x, &impl_->filter, &endRef, &end.x);
    if (startRef == 0 || endRef == 0) return path;

    std::vector<dtPolyRef> polys(kMaxPathPolys);
    int count = 0;
    // Yields the corridor of polygons from start to end. If the end cannot be reached, the
    // corridor leads to the polygon the search found nearest to it.
    const dtStatus s = q.findPath(startRef, endRef, &start.x, &end.x, &impl_->filter, polys.data(), &count,
                                  kMaxPathPolys);
    if (dtStatusFailed(s) || count == 0) return path;
    // Also true when the corridor is longer than kMaxPathPolys and was cut short.
    const bool partial = polys[static_cast<std::size_t>(count - 1)] != endRef;
    // Moves the end onto the last polygon reached; otherwise the straight path would aim at a
    // point outside the corridor.
    if (partial) q.closestPointOnPoly(polys[static_cast<std::size_t>(count - 1)], &end.x, &end.x, nullptr);

    std::vector<glm::vec3> corners(kMaxCorners);
    int cornerCount = 0;
    // Pulls the path tight through the corridor, leaving the start, the turning points and the
    // end.
    q.findStraightPath(&start.x, &end.x, polys.data(), count, &corners[0].x, nullptr, nullptr, &cornerCount,
                       kMaxCorners);
    corners.resize(static_cast<std::size_t>(cornerCount));
    path.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    path.corners = std::move(corners);
    return path;
}

bool NavMesh::isOnMesh(glm::vec3 point, float maxHeightOffset) const {
    if (!withinReach(point) || !std::isfinite(maxHeightOffset) || maxHeightOffset < 0.0f) return false;
    maxHeightOffset = std::min(maxHeightOffset, 2 * kMaxCoordinate);
    std::lock_guard lock(impl_->queryMutex);
    // A 5 cm reach sideways is only there to find candidates; whether the point is really above or
    // below the polygon comes from the over flag.
    const glm::vec3 extents{0.05f, maxHeightOffset, 0.05f};
    dtPolyRef ref = 0;
    glm::vec3 nearest{0.0f};
    bool over = false;
    const dtStatus s = impl_->query->findNearestPoly(&point.x, &extents.x, &impl_->filter, &ref, &nearest.x, &over);
    // The search box is matched against polygon bounds, which on a slope reach beyond the surface
    // under the point, so the height difference is checked again here.
    return dtStatusSucceed(s) && ref != 0 && over && std::abs(nearest.y - point.y) <= maxHeightOffset;
}

int NavMesh::tileCount() const { return impl_->tiles; }
int NavMesh::polygonCount() const { return impl_->polygons; }

// Takes no lock, as it reads the mesh itself and not the query's search state. The outlines follow
// the coarse polygons, without the finer height detail.
std::vector<std::vector<glm::vec3>> NavMesh::polygonOutlines() const {
    std::vector<std::vector<glm::vec3>> out;
    const dtNavMesh* m = impl_->mesh.get();
    for (int i = 0; m && i < m->getMaxTiles(); ++i) {
        const dtMeshTile* tile = m->getTile(i);
        if (!tile || !tile->header) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            // Off-mesh connections are links between two points and have no outline.
            if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
            std::vector<glm::vec3>& corners = out.emplace_back();
            for (int v = 0; v < poly.vertCount; ++v) {
                // Tile vertices are three floats each, already in world coordinates.
                const float* c = &tile->verts[poly.verts[v] * 3];
                corners.emplace_back(c[0], c[1], c[2]);
            }
        }
    }
    return out;
}
const NavBuildSettings& NavMesh::settings() const { return impl_->settings; }
// The pointer stays owned by this object and must not be freed or used after the NavMesh is gone.
dtNavMesh* NavMesh::detourMesh() const { return impl_->mesh.get(); }

}  // namespace hc
