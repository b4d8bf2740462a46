/*
 * Places marker icons on a round minimap centred on the hero or the vehicle he is using. On each
 * frame the controller picks the centre object and turns either the arrow or the whole map to its
 * heading. checkIn handles one marker at a time: it measures the marker's distance from that
 * centre, then hides it, pins it to the rim or places it in proportion. The child elements and the
 * map's radius are gathered in onCreate, which must run before markers are placed.
 */
#include "minimap/MapCanvasController.h"

#include <cmath>
#include <limits>
#include <vector>

#include "flow/flags/HeroControllerFlags.h"
#include "minimap/InnerMap.h"
#include "minimap/MapArrow.h"
#include "minimap/MapMarker.h"
#include "minimap/MarkerGroup.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/ContentChecks.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/ui/ScreenRect.h"

namespace hc {

// Returns the cached map while its object still carries one, and otherwise searches the scene.
// Only maps on active objects are counted, and exactly one must be found: with none or several
// nothing new is cached, and the caller has to be ready for null.
MapCanvasController* MapCanvasController::Instance() {
    if (SceneObject* cached = _instance.get())
        if (auto* map = cached->get<MapCanvasController>()) return map;
    if (!World::exists()) return nullptr;
    std::vector<MapCanvasController*> found;
    for (MapCanvasController* m : World::current().scene().findAll<MapCanvasController>())
        if (m->object().activeInHierarchy()) found.push_back(m);
    if (found.empty()) debugLog("There is no MapCanvasController in the scene.");
    else if (found.size() == 1)
        _instance = &found.front()->object();
    else
        debugLog("You have more than one MapCanvasController in the scene.");
    SceneObject* cached = _instance.get();
    return cached ? cached->get<MapCanvasController>() : nullptr;
}

InnerMap* MapCanvasController::InnerMapComponent() const { return innerMap.get(); }
MarkerGroup* MapCanvasController::MarkerGroup() const { return markerGroup.get(); }

// Overwrites any content values of mapRect, innerMap, mapArrow and markerGroup. The radius is
// measured once here, so checkIn does not notice a later change in the inner map's size.
void MapCanvasController::onCreate() {
    if (playerTransform.empty()) debugLog("You must specify the player transform");
    mapRect = get<ScreenRect>();
    innerMap = object().getInChildren<InnerMap>(true);
    mapArrow = object().getInChildren<MapArrow>(true);
    // The hc:: prefix is needed because inside this class the plain name MarkerGroup means the
    // member function.
    markerGroup = object().getInChildren<hc::MarkerGroup>(true);
    if (!innerMap) debugLog("InnerMap component is missing from children");
    if (!mapArrow) debugLog("MapArrow component is missing from children");
    if (!markerGroup) debugLog("MerkerGroup component is missing. It must be a child of InnerMap");
    if (InnerMap* inner = innerMap.get()) innerMapRadius = inner->getMapRadius();
}

// vehicletaken is an index into this list, so the order of the entries matters: 0 is the hero on
// foot, 3 hummercar, 8 ambulance. A value outside 0 to 8 leaves the previous centre in place.
void MapCanvasController::chooseCentre() {
    const ObjectRef* byVehicle[] = {&player,   &redcar,      &greencar,   &hummercar, &yellowcar,
                                    &whitecar, &redracercar, &policecar1, &ambulance};
    const int v = HeroControllerFlags::vehicletaken;
    if (v >= 0 && v < static_cast<int>(std::size(byVehicle))) playerTransform = *byVehicle[v];
}

// Only one of the two turns. On a fixed map the arrow shows the heading, negated because arrow
// angles run counter-clockwise: a heading of 90 gives -90, a quarter turn clockwise. On a turning
// map the root's rectangle takes the heading and the arrow is set to 0.
void MapCanvasController::rotate() {
    const SceneObject* centre = playerTransform.get();
    if (!centre) return;
    const float heading = centre->eulerAngles().y;
    MapArrow* arrow = mapArrow.get();
    if (!rotateMap) {
        if (arrow) arrow->rotate(-heading);
    } else {
        if (ScreenRect* rect = mapRect.get()) rect->rotation = heading;
        if (arrow) arrow->rotate(0);
    }
}

void MapCanvasController::onFrame() {
    chooseCentre();
    rotate();
}

// Measured on the ground plane, ignoring height: offsets of 3 in x and 4 in z give 5 at any
// altitude. Without a centre the result is infinite, which puts the marker beyond every finite
// range.
float MapCanvasController::distanceToPlayer(const Vec3& position) const {
    const SceneObject* centre = playerTransform.get();
    if (!centre) return std::numeric_limits<float>::infinity();
    const Vec3 c = centre->position();
    return std::hypot(position.x - c.x, position.z - c.z);
}

// Takes a marker through three zones: up to R it is placed in proportion, from R to M it is pinned
// to the rim and may fade, and beyond M it is hidden. hideOutOfRadius removes the middle zone.
// Without a centre object the marker is left as it was.
void MapCanvasController::checkIn(MapMarker& marker) {
    const SceneObject* centre = playerTransform.get();
    if (!centre) return;
    // A map switched off (before play, after the end) shows no icons either.
    if (!marker.isActive || !enabled() || !object().activeInHierarchy()) {
        if (marker.isVisible()) marker.hide();
        return;
    }
    // scale stretches both ranges, so a larger value covers more ground and draws the same marker
    // closer to the middle.
    const float R = radarDistance * scale;
    const float M = maxRadarDistance * scale;
    const Vec3 at = marker.getPosition();
    const float d = distanceToPlayer(at);
    float opacity = 1;
    float e = d;
    if (d > R) {
        if (hideOutOfRadius || d > M) {
            if (marker.isVisible()) marker.hide();
            return;
        }
        e = R;  // pinned to the rim
        if (useOpacity) {
            if (M - R <= 0) {
                debugLog("Max radar distance should be bigger than radar distance");
                return;
            }
            // Fades in a straight line from R to M but not below minimalOpacity. With R 10, M 15
            // and a marker at 12, the opacity is 1 - 2/5 = 0.6.
            opacity = std::max(1 - (d - R) / (M - R), minimalOpacity);
        }
    }
    if (!marker.isVisible()) marker.show();
    const Vec3 c = centre->position();
    // Only the direction is taken from v; how far out the icon sits comes from e, so a pinned icon
    // keeps its true bearing. A marker exactly at the centre has no direction and stays in the
    // middle instead of dividing by zero.
    Vec2 v(at.x - c.x, at.z - c.z);
    const float len = glm::length(v);
    v = len > 0 ? v / len : Vec2(0);
    // With no radar range left (scale or distance 0) a pinned icon sits on the rim.
    const float reach = R > 0 ? e / R : 1;
    // Half the icon's size is taken off the radius so that a pinned icon stays inside the circle.
    // With radius 100 and size 10, a marker at half range sits 47.5 from the middle and a pinned
    // one 95.
    marker.setLocalPos(v * reach * (innerMapRadius - marker.markerSize / 2));
    marker.setOpacity(opacity);
}

namespace {

using checks::problem;

// Tests the same child elements that onCreate looks up, and also their ScreenRects, without which
// the radius is 0 or the arrow cannot turn.
void checkMap(const MapCanvasController& map, std::vector<ContentError>& out) {
    const SceneObject& root = map.object();
    if (map.playerTransform.empty())
        problem(map, out, "playerTransform", "no playerTransform (the object at the map's centre)",
                "set \"playerTransform\" to the hero");
    if (map.player.empty())
        problem(map, out, "player", "no player (the centre while the hero is on foot)", "set \"player\" to the hero");
    const InnerMap* inner = root.getInChildren<InnerMap>(true);
    if (!inner)
        problem(map, out, "", "no InnerMap among the map's children (the icons have no circle to sit in)",
                "add a child screen element with an InnerMap under " + root.path());
    else if (!inner->object().get<ScreenRect>())
        problem(map, out, "", inner->object().path() + " (the inner map) has no ScreenRect, so the map's radius is 0",
                "add a ScreenRect to " + inner->object().path());
    if (!root.getInChildren<hc::MarkerGroup>(true))
        problem(map, out, "", "no MarkerGroup among the map's children (the icons have nowhere to go)",
                "add a child with a MarkerGroup under the inner map");
    const MapArrow* arrow = root.getInChildren<MapArrow>(true);
    if (!arrow)
        problem(map, out, "", "no MapArrow among the map's children",
                "add a child image with a MapArrow under " + root.path());
    else if (!arrow->object().get<ScreenRect>())
        problem(map, out, "", arrow->object().path() + " (the arrow) has no ScreenRect, so it cannot turn",
                "add a ScreenRect and an Image to " + arrow->object().path());
    if (const Scene* scene = root.scene())
        for (const MapCanvasController* other : scene->findAll<MapCanvasController>()) {
            // The first map in the list meets itself and reports nothing; each later one meets the
            // first map and reports once. Three maps therefore give two problems.
            if (other == &map) break;
            problem(map, out, "",
                    "a second MapCanvasController in the scene (the first is on " + other->object().path() +
                        "): markers then find no map and remove themselves",
                    "keep one minimap in the scene");
            break;
        }
}

}  // namespace

static const Registration<MapCanvasController> registration(
    "MapCanvasController", [](ClassBuilder<MapCanvasController>& c) {
        c.field("playerTransform", &MapCanvasController::playerTransform);
        c.field("player", &MapCanvasController::player);
        c.field("redcar", &MapCanvasController::redcar);
        c.field("greencar", &MapCanvasController::greencar);
        c.field("redracercar", &MapCanvasController::redracercar);
        c.field("yellowcar", &MapCanvasController::yellowcar);
        c.field("hummercar", &MapCanvasController::hummercar);
        c.field("whitecar", &MapCanvasController::whitecar);
        c.field("ambulance", &MapCanvasController::ambulance);
        c.field("policecar1", &MapCanvasController::policecar1);
        c.field("radarDistance", &MapCanvasController::radarDistance);
        c.field("hideOutOfRadius", &MapCanvasController::hideOutOfRadius);
        c.field("useOpacity", &MapCanvasController::useOpacity);
        c.field("maxRadarDistance", &MapCanvasController::maxRadarDistance);
        c.field("rotateMap", &MapCanvasController::rotateMap);
        c.field("scale", &MapCanvasController::scale);
        c.field("minimalOpacity", &MapCanvasController::minimalOpacity);
        c.field("mapRect", &MapCanvasController::mapRect);
        c.field("innerMap", &MapCanvasController::innerMap);
        c.field("mapArrow", &MapCanvasController::mapArrow);
        c.field("markerGroup", &MapCanvasController::markerGroup);
        c.field("innerMapRadius", &MapCanvasController::innerMapRadius);
        c.flag("_instance", &MapCanvasController::_instance);
        c.check(&checkMap);
    });

}  // namespace hc
