#include "minimap/MapMarker.h"

#include "minimap/MapCanvasController.h"
#include "minimap/MarkerGroup.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/ContentChecks.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenRect.h"

namespace hc {

namespace {
// The icon is reached through its image. Until onStart() has set markerImage this gives null, and
// the methods built on it then do nothing.
SceneObject* iconOf(const MapMarker& m) {
    const Image* image = m.MarkerImage();
    return image ? &image->object() : nullptr;
}
}  // namespace

Image* MapMarker::MarkerImage() const { return markerImage.get(); }

void MapMarker::onStart() {
    if (markerSprite.empty()) debugLog(" Please, specify the marker sprite.");
    MapCanvasController* map = MapCanvasController::Instance();
    MarkerGroup* group = map ? map->MarkerGroup() : nullptr;
    SceneObject* parent = group ? &group->object() : nullptr;
    SceneObject& icon = scene().createObject("Marker", parent);
    ScreenRect& rect = icon.add<ScreenRect>();
    Image& image = icon.add<Image>();
    if (!map) {
        // The icon is left where it was made, never shown; the marker goes.
        icon.setActive(false);
        scene().enter(icon);
        world().destroy(&object());
        return;
    }
    markerImage = &image;
    image.sprite = markerSprite;
    rect.anchoredPosition = Vec3(0);
    rect.size = Vec3(markerSize, markerSize, 0);
    icon.setLocalScale(Vec3(1));
    // Switched off before it enters the scene, so it can't show up at the group's centre before
    // the map has given it a position.
    icon.setActive(false);
    scene().enter(icon);
}

void MapMarker::onFrame() {
    MapCanvasController* map = MapCanvasController::Instance();
    if (!map) return;
    map->checkIn(*this);
    keepUpright();
}

void MapMarker::onDisable() {
    // An object out of play (a parked car taken away, a hidden figure) leaves no icon behind.
    hide();
}

void MapMarker::onDestroy() {
    if (SceneObject* icon = iconOf(*this)) world().destroy(icon);
}

void MapMarker::show() {
    if (SceneObject* icon = iconOf(*this)) icon->setActive(true);
}

void MapMarker::hide() {
    if (SceneObject* icon = iconOf(*this)) icon->setActive(false);
}

bool MapMarker::isVisible() const {
    const SceneObject* icon = iconOf(*this);
    // Reads the icon's own switch, not the state of its parents, so hiding the whole minimap
    // doesn't make the map call show() again each frame.
    return icon && icon->activeSelf();
}

Vec3 MapMarker::getPosition() const { return object().position(); }

void MapMarker::setLocalPos(const Vec2& p) {
    if (SceneObject* icon = iconOf(*this))
        if (ScreenRect* rect = icon->get<ScreenRect>()) rect->anchoredPosition = Vec3(p.x, p.y, 0);
}

void MapMarker::setOpacity(float opacity) {
    // Replaces the whole colour, so a tint set elsewhere on the image is lost at the next
    // placement.
    if (Image* image = MarkerImage()) image->color = Color{1, 1, 1, opacity};
}

void MapMarker::keepUpright() {
    SceneObject* icon = iconOf(*this);
    ScreenRect* rect = icon ? icon->get<ScreenRect>() : nullptr;
    if (!rect) return;
    // Undo the turns of the enclosing rectangles so the icon has none on screen.
    float parents = 0;
    // Rotations add up along the chain of parents. If the map's root is turned by 90 and the
    // elements between are at 0, the sum is 90 and the icon gets -90, which leaves 0 on screen.
    for (const SceneObject* o = icon->parent(); o; o = o->parent()) {
        const ScreenRect* r = o->get<ScreenRect>();
        if (!r) break;  // a rectangle is laid out in its parent's only when that parent has one
        parents += r->rotation;
    }
    rect->rotation = -parents;
}

namespace {

void checkMarker(const MapMarker& m, std::vector<ContentError>& out) {
    if (m.markerSprite.empty())
        checks::problem(m, out, "markerSprite", "no markerSprite (the icon's picture)", "set \"markerSprite\"");
    // Without a map the marker's object goes when it starts: harmless for an
    // object that holds nothing else (a dot under a figure), a loss otherwise.
    const Scene* scene = m.object().scene();
    const bool holdsMore = m.object().components().size() > 1 || m.object().childCount() > 0;
    if (scene && holdsMore && scene->findAll<MapCanvasController>().empty())
        checks::problem(m, out, "",
                        "the scene has no MapCanvasController: the marker removes its object when it starts",
                        "include the Minimap template (or remove the marker)");
}

}  // namespace

static const Registration<MapMarker> registration("MapMarker", [](ClassBuilder<MapMarker>& c) {
    c.field("markerSprite", &MapMarker::markerSprite);
    c.field("markerSize", &MapMarker::markerSize);
    c.field("isActive", &MapMarker::isActive);
    c.field("markerImage", &MapMarker::markerImage);
    c.op("show", &MapMarker::show);
    c.op("hide", &MapMarker::hide);
    c.check(&checkMarker);
});

}  // namespace hc
