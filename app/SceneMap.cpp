/*
 * Draws a scene from above as an SVG picture, with world x to the right and world z upward.
 * command checks the options, loads the scene and writes the file; draw first gathers everything
 * to be shown to find the bounds, and then prints it through Svg, which needs the final bounds to
 * turn world points into pixels. With the bot option, recordBotRun plays the scene through
 * HeadlessPlay and collects a trail, which draw lays over a freshly loaded copy. Groups are
 * printed from the ground up, as later SVG elements cover earlier ones.
 */
#include "app/SceneMap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

#include "app/HeadlessPlay.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneCatalogue.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavigationScene.h"
#include "platform/physics/Collider.h"

namespace hc {

namespace {

// Starts inside out, with min at plus and max at minus infinity, so the first point added becomes
// both corners. That same state is how empty() knows that nothing was added.
struct Bounds {
    Vec2 min{std::numeric_limits<float>::infinity()}, max{-std::numeric_limits<float>::infinity()};
    void add(Vec2 p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    [[nodiscard]] bool empty() const { return min.x > max.x; }
};

// Makes text fit for SVG content and attribute values. Working one character at a time keeps the
// '&' of an entity just written from being escaped again: "a<b" becomes "a&lt;b".
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&') out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

// The suffix has 14 characters, and the size test asks for more, so the bare tag "spawn position"
// does not count.
bool isSpawnTag(const std::string& tag) {
    return tag.size() > 14 && tag.compare(tag.size() - 14, 14, "spawn position") == 0;
}

bool isDestination(const SceneObject& o) {
    const std::string& n = o.name();
    // rfind with position 0 can match only at the start, so these are prefix tests. The space in
    // "Dest " keeps names like "Destroyed" out.
    return o.tag() == "destination" || n.rfind("destination", 0) == 0 || n.rfind("Destination", 0) == 0 ||
           n.rfind("Dest ", 0) == 0;
}

// The four ground corners of a box collider.
std::vector<Vec2> footprint(const SceneObject& o, const BoxCollider& b) {
    // Half the scaled size on each axis; abs keeps it positive under a mirrored scale. A size of 4
    // by 2 scaled by 1.5 and 1 gives half sizes 3 and 1.
    const Vec3 h = glm::abs(b.size * o.lossyScale()) * 0.5f;
    std::vector<Vec2> out;
    // The corners go round the box in order; another order would make the polygon cross itself.
    for (const Vec2 c : {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)}) {
        const Vec3 p = o.transformPoint(b.center) + o.rotation() * Vec3(c.x * h.x, 0, c.y * h.z);
        out.emplace_back(p.x, p.z);
    }
    return out;
}

struct Route {
    std::vector<Vec2> points;
    bool backAndForth = false;
    std::string owner;
};

// Every route a component follows: a reference field "pathsGiven" whose children are the waypoints.
std::vector<Route> routes(const Scene& scene) {
    std::vector<Route> out;
    // Keyed by the path object, so a path shared by several components is drawn once and titled
    // with the first object found using it.
    std::map<const SceneObject*, bool> seen;
    for (const SceneObject* o : scene.allObjects())
        for (const auto& c : o->components()) {
            // The field is looked up by name through reflection, so no game class has to be
            // included here; components without it are skipped.
            const FieldInfo* f = c->classInfo().field("pathsGiven");
            if (!f) continue;
            const Value v = f->get(*c);
            const SceneObject* path = v.is<ObjectRef>() ? v.as<ObjectRef>().get() : nullptr;
            if (!path || seen.count(path)) continue;
            seen[path] = true;
            Route r;
            r.owner = o->path();
            r.backAndForth = c->className() == "charterscript2";
            for (std::size_t i = 0; i < path->childCount(); ++i) {
                const Vec3 p = path->child(i)->position();
                r.points.emplace_back(p.x, p.z);
            }
            // Routes with fewer than two waypoints are dropped, so draw can rely on there being a
            // first point when it closes a loop.
            if (r.points.size() >= 2) out.push_back(std::move(r));
        }
    return out;
}

class Svg {
public:
    Svg(const Bounds& b) : b_(b) {
        const Vec2 size = b.max - b.min;
        // The longer side becomes 1000 pixels: bounds of 50 by 20 give a scale of 20 and, with the
        // padding on both sides, a canvas of 1060 by 460. The inner 1 prevents a division by zero.
        scale_ = 1000.0f / std::max(1.0f, std::max(size.x, size.y));
    }
    [[nodiscard]] Vec2 px(Vec2 world) const {
        // SVG y grows downward, so z is measured from the upper bound: the largest z lands at the
        // top padding, y = 30.
        return {(world.x - b_.min.x) * scale_ + kPad, (b_.max.y - world.y) * scale_ + kPad};  // north up
    }
    [[nodiscard]] Vec2 canvas() const { return (b_.max - b_.min) * scale_ + Vec2(2 * kPad); }
    [[nodiscard]] std::string points(const std::vector<Vec2>& pts) const {
        std::string s;
        char buf[48];
        for (const Vec2& p : pts) {
            const Vec2 q = px(p);
            std::snprintf(buf, sizeof buf, "%.1f,%.1f ", static_cast<double>(q.x), static_cast<double>(q.y));
            s += buf;
        }
        return s;
    }
    // The attribute names vary by element: circles take cx and cy, while texts need x and y.
    [[nodiscard]] std::string at(Vec2 p, const char* xAttr = "cx", const char* yAttr = "cy") const {
        const Vec2 q = px(p);
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s=\"%.1f\" %s=\"%.1f\"", xAttr, static_cast<double>(q.x), yAttr,
                      static_cast<double>(q.y));
        return buf;
    }
    static constexpr float kPad = 30;

private:
    Bounds b_;
    float scale_ = 1;
};

}  // namespace

std::string SceneMap::draw(World& world, const MapTrail* trail) {
    Scene& scene = world.scene();
    // A scene may have no navigation mesh; the polygon list is then empty and its group is printed
    // without content.
    const NavMesh* mesh = scene.navigation().mesh();
    const std::vector<std::vector<glm::vec3>> polygons = mesh ? mesh->polygonOutlines()
                                                              : std::vector<std::vector<glm::vec3>>{};

    struct Building {
        std::vector<Vec2> corners;
        std::string name;
    };
    std::vector<Building> buildings;
    Bounds bounds;
    for (const SceneObject* o : scene.allObjects()) {
        for (const BoxCollider* b : o->getAll<BoxCollider>()) {
            // Only colliders marked as navigation obstacles are drawn as buildings, one shape per
            // collider, so one object can give several.
            if (b->navigation != "obstacle") continue;
            buildings.push_back({footprint(*o, *b), o->name()});
            for (const Vec2& c : buildings.back().corners) bounds.add(c);
        }
        const Vec3 p = o->position();
        // This must cover the kinds of object drawn in the places group below, or a marker could
        // fall outside the canvas.
        if (o->tag() == "Player" || isSpawnTag(o->tag()) || o->tag() == "Cash" || isDestination(*o))
            bounds.add({p.x, p.z});
    }
    for (const auto& poly : polygons)
        for (const glm::vec3& c : poly) bounds.add({c.x, c.z});
    const std::vector<Route> allRoutes = routes(scene);
    for (const Route& r : allRoutes)
        for (const Vec2& p : r.points) bounds.add(p);
    if (trail)
        for (const Vec2& p : trail->hero) bounds.add(p);
    // With nothing to show, a 20 by 20 square round the origin keeps the infinite start values out
    // of the scale.
    if (bounds.empty()) bounds.add({-10, -10}), bounds.add({10, 10});
    // A margin in world units, added before Svg takes its copy of the bounds; later changes to
    // them would have no effect.
    bounds.min -= Vec2(2), bounds.max += Vec2(2);

    const Svg svg(bounds);
    std::ostringstream out;
    const Vec2 canvas = svg.canvas();
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << static_cast<int>(canvas.x) << "\" height=\""
        << static_cast<int>(canvas.y) << "\" font-family=\"sans-serif\" font-size=\"11\">\n";
    out << "<title>scene " << world.sceneIndex() << " (" << escaped(scene.name()) << ") from above</title>\n";
    out << "<defs><marker id=\"arrow\" viewBox=\"0 0 10 10\" refX=\"5\" refY=\"5\" markerWidth=\"6\" "
           "markerHeight=\"6\" orient=\"auto-start-reverse\"><path d=\"M0,0 L10,5 L0,10 z\" fill=\"#2b6cb0\"/>"
           "</marker></defs>\n";
    out << "<rect width=\"100%\" height=\"100%\" fill=\"#f4f1ea\"/>\n";
    out << "<g id=\"navmesh\" fill=\"#cfe8c4\" stroke=\"#a9cf9a\" stroke-width=\"0.5\">\n";
    for (const auto& poly : polygons) {
        std::vector<Vec2> pts;
        for (const glm::vec3& c : poly) pts.emplace_back(c.x, c.z);
        out << "<polygon points=\"" << svg.points(pts) << "\"/>\n";
    }
    out << "</g>\n<g id=\"buildings\" fill=\"#8d8d93\" stroke=\"#55555b\">\n";
    for (const Building& b : buildings)
        out << "<polygon points=\"" << svg.points(b.corners) << "\"><title>" << escaped(b.name)
            << "</title></polygon>\n";
    out << "</g>\n<g id=\"routes\" fill=\"none\" stroke=\"#2b6cb0\" stroke-width=\"1.5\">\n";
    for (const Route& r : allRoutes) {
        std::vector<Vec2> pts = r.points;
        if (!r.backAndForth) pts.push_back(pts.front());  // a loop closes on its first waypoint
        out << "<polyline points=\"" << svg.points(pts) << "\" marker-mid=\"url(#arrow)\" marker-end=\"url(#arrow)\""
            << (r.backAndForth ? " marker-start=\"url(#arrow)\" stroke-dasharray=\"6 3\"" : "") << "><title>"
            << escaped(r.owner) << "</title></polyline>\n";
    }
    out << "</g>\n<g id=\"places\">\n";
    for (const SceneObject* o : scene.allObjects()) {
        const Vec3 p3 = o->position();
        const Vec2 p(p3.x, p3.z);
        // The first match wins, so an object is drawn once even if it fits several kinds, such as
        // a Cash object whose name starts with "Dest ".
        if (isSpawnTag(o->tag()))
            out << "<circle " << svg.at(p) << " r=\"5\" fill=\"#d63031\"><title>" << escaped(o->tag())
                << "</title></circle>\n";
        else if (o->tag() == "Cash")
            out << "<circle " << svg.at(p) << " r=\"3\" fill=\"#e1b12c\"><title>cash</title></circle>\n";
        else if (isDestination(*o)) {
            const Vec2 q = svg.px(p);
            char buf[120];
            // The square is 9 pixels wide, so moving its corner by 4.5 centres it on the spot.
            std::snprintf(buf, sizeof buf, "<rect x=\"%.1f\" y=\"%.1f\" width=\"9\" height=\"9\" fill=\"#8e44ad\"/>",
                          static_cast<double>(q.x - 4.5f), static_cast<double>(q.y - 4.5f));
            // With a trail the hero is marked at the trail's first point instead, further down.
            out << buf << "<text " << svg.at(p, "x", "y") << " dx=\"8\" dy=\"4\">" << escaped(o->name()) << "</text>\n";
        } else if (o->tag() == "Player" && !trail)
            out << "<circle " << svg.at(p) << " r=\"7\" fill=\"#1e6fd9\" stroke=\"white\"/><text "
                << svg.at(p, "x", "y") << " dx=\"9\" dy=\"4\">hero</text>\n";
    }
    out << "</g>\n";
    if (trail) {
        out << "<g id=\"trail\" fill=\"none\">\n";
        for (const auto& e : trail->enemies)
            if (e.size() >= 2)
                out << "<polyline points=\"" << svg.points(e) << "\" stroke=\"#d63031\" stroke-opacity=\"0.5\"/>\n";
        if (trail->hero.size() >= 2)
            out << "<polyline points=\"" << svg.points(trail->hero) << "\" stroke=\"#1e6fd9\" stroke-width=\"2\"/>\n";
        for (const Vec2& k : trail->kills) {
            const Vec2 q = svg.px(k);
            char buf[200];
            std::snprintf(buf, sizeof buf,
                          "<path d=\"M%.1f,%.1f l8,8 m0,-8 l-8,8\" stroke=\"#000\" "
                          "stroke-width=\"2\"><title>kill</title></path>\n",
                          static_cast<double>(q.x - 4), static_cast<double>(q.y - 4));
            out << buf;
        }
        if (!trail->hero.empty())
            out << "<circle " << svg.at(trail->hero.front()) << " r=\"7\" fill=\"#1e6fd9\" stroke=\"white\"/><text "
                << svg.at(trail->hero.front(), "x", "y") << " dx=\"9\" dy=\"4\">hero</text>\n";
        out << "<text x=\"" << Svg::kPad << "\" y=\"20\">bot run: " << trail->kills.size() << " kill(s), outcome "
            << escaped(trail->outcome) << "</text>\n</g>\n";
    }
    out << "</svg>\n";
    return out.str();
}

// Returns 2 when the options are wrong, 1 when loading or writing fails, and 0 once the picture is
// written.
int SceneMap::command(const MapOptions& options, std::ostream& err) {
    const char* const me = "herocity map";
    {
        std::vector<ContentError> errors;
        const SceneCatalogue catalogue = SceneCatalogue::load(
            options.contentDir.empty() ? std::filesystem::path(HEROCITY_CONTENT_DIR) : options.contentDir, errors);
        // Catalogue errors are reported but do not stop the command; only a scene index the
        // catalogue does not have does.
        for (const ContentError& e : errors) err << me << ": " << e.toString() << "\n";
        if (!catalogue.byIndex(options.scene)) {
            err << me << ": --scene " << options.scene << " is not in the catalogue (0.." << catalogue.size() - 1
                << "; see `herocity scenes`)\n";
            return 2;
        }
    }
    if (options.out.empty()) {
        err << me << ": --out FILE.svg is required (where to write the picture)\n";
        return 2;
    }
    WorldOptions wo;
    wo.seed = options.seed;
    wo.contentDir = options.contentDir;
    World world(wo);  // a temporary preference store: drawing a map saves nothing
    if (!world.loadScene(options.scene) || world.sceneIndex() != options.scene) {
        err << me << ": scene " << options.scene << " could not be loaded:\n";
        for (const std::string& e : world.loadErrors()) err << "  " << e << "\n";
        return 1;
    }
    std::string svg;
    // The run changes the world it plays in, which is why a second one is made from the same
    // options for the drawing.
    if (options.bot) {
        // The picture shows the scene as loaded, with the trail of the run on it.
        const MapTrail trail = recordBotRun(world, options.seed, options.seconds);
        World fresh(wo);
        fresh.loadScene(options.scene);
        svg = draw(fresh, &trail);
    } else {
        svg = draw(world);
    }
    // Opened only once the picture is complete, so a scene that fails to load leaves an existing
    // file as it was.
    std::ofstream file(options.out, std::ios::binary | std::ios::trunc);
    // The explicit flush brings a late write error, such as a full disk, to light here; on closing
    // in the destructor it would go unnoticed.
    if (!file || !(file << svg) || !file.flush()) {
        err << me << ": cannot write " << options.out.string() << " (check the folder exists and is writable)\n";
        return 1;
    }
    return 0;
}

MapTrail SceneMap::recordBotRun(World& world, std::uint32_t seed, double seconds) {
    MapTrail trail;
    std::map<std::uint64_t, std::size_t> enemyTrail;  // object serial -> trail index
    std::map<std::uint64_t, Vec2> lastSeen;
    long long frame = 0;
    // Runs after every simulated frame. Kills are looked for each time, but positions join the
    // trails only on every 15th frame, which is every quarter second at 60 frames per second.
    auto watch = [&](World& w) {
        ++frame;
        std::map<std::uint64_t, Vec2> now;
        for (const char* tag : {"Enemy", "BEnemy"})
            for (const SceneObject* e : w.scene().findAllWithTag(tag)) {
                const Vec3 p = e->position();
                now[e->serial()] = {p.x, p.z};
            }
        // An enemy gone from the street fell there.
        for (const auto& [id, p] : lastSeen)
            if (!now.count(id)) trail.kills.push_back(p);
        // Has to come before the early return below, or enemies would be compared with an older
        // frame and a fall could be counted again.
        lastSeen = now;
        if (frame % 15 != 0) return;
        if (const SceneObject* hero = w.scene().findWithTag("Player"))
            trail.hero.emplace_back(hero->position().x, hero->position().z);
        for (const auto& [id, p] : now) {
            auto it = enemyTrail.find(id);
            if (it == enemyTrail.end()) {
                // The map holds an index rather than a pointer, because adding a trail can move
                // the others in memory.
                it = enemyTrail.emplace(id, trail.enemies.size()).first;
                trail.enemies.emplace_back();
            }
            trail.enemies[it->second].push_back(p);
        }
    };
    PlayOptions options;
    options.bot = true;
    options.seed = seed;
    options.seconds = seconds;
    // Marks the length as chosen, so that the run does not fall back on the default for bot runs.
    options.secondsGiven = true;
    // play needs a stream for its report; the text is dropped, and only the outcome is kept for
    // the caption.
    std::ostringstream report;
    trail.outcome = HeadlessPlay::play(world, options, report, watch).outcome;
    return trail;
}

}  // namespace hc
