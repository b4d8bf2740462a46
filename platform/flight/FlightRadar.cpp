/*
 * Places a pool of dot objects on the radar face after each frame. Tagged objects are turned into
 * the player's heading frame, scaled to the face and given the next dot in the pool. Dots beyond
 * the number used are switched off rather than destroyed, ready for a later frame.
 */
#include "platform/flight/FlightRadar.h"

#include <cmath>

#include "platform/core/ClassRegistry.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenRect.h"

namespace hc {

// Grows the pool as needed and reuses a slot only while its object exists and still has both
// parts. Otherwise a new dot takes over the slot, so callers can use ScreenRect and Image without
// testing them.
SceneObject& FlightRadar::dot(std::size_t index) {
    if (dots_.size() <= index) dots_.resize(index + 1);
    if (SceneObject* d = dots_[index].get(); d && d->get<ScreenRect>() && d->get<Image>()) return *d;
    SceneObject& d = scene().createObject("RadarDot", &object());
    d.add<ScreenRect>().size = Vec3(DotSize, DotSize, 0);
    d.add<Image>().sprite = "dot";
    scene().enter(d);
    dots_[index] = d.ref();
    return d;
}

void FlightRadar::onAfterFrame() {
    const ScreenRect* face = get<ScreenRect>();
    SceneObject* player = scene().findWithTag(PlayerTag);
    std::size_t used = 0;
    // When this fails, used stays 0 and the loop at the end hides the whole pool. Range > 0 also
    // guards the division below.
    if (face && player && Range > 0) {
        // Half a dot is taken off so that a dot on the rim stays inside the face: a 200 pixel face
        // with 10 pixel dots gives 95.
        const float radius = std::min(face->size.x, face->size.y) * 0.5f - DotSize * 0.5f;
        const Vec3 f = player->forward();
        // Zero when the nose points along +z, growing towards +x. Height plays no part, here or in
        // the dot positions.
        const float heading = std::atan2(f.x, f.z);
        const float c = std::cos(heading), s = std::sin(heading);
        for (std::size_t t = 0; t < Tags.size(); ++t) {
            const Color colour = Colors.empty() ? Color{} : Colors[std::min(t, Colors.size() - 1)];
            for (const SceneObject* o : scene().findAllWithTag(Tags[t])) {
                if (o->destroyed() || o == player) continue;
                const Vec3 d = o->position() - player->position();
                // Into the heading's frame: x to the right, y ahead.
                Vec2 p(d.x * c - d.z * s, d.x * s + d.z * c);
                // With radius 95 and Range 1500, an object 750 m ahead lands at y 47.5. One at
                // 3000 m would land at 190, and the next line pulls it back to 95 on the same
                // bearing.
                p *= radius / Range;
                if (const float len = glm::length(p); len > radius) p *= radius / len;
                SceneObject& shown = dot(used++);
                if (!shown.activeSelf()) shown.setActive(true);
                shown.get<ScreenRect>()->anchoredPosition = Vec3(p.x, p.y, 0);
                shown.get<Image>()->color = colour;
            }
        }
    }
    for (std::size_t i = used; i < dots_.size(); ++i)
        if (SceneObject* d = dots_[i].get(); d && d->activeSelf()) d->setActive(false);
}

static const Registration<FlightRadar> registration("FlightRadar", [](ClassBuilder<FlightRadar>& c) {
    c.field("PlayerTag", &FlightRadar::PlayerTag);
    c.field("Tags", &FlightRadar::Tags);
    c.field("Colors", &FlightRadar::Colors);
    c.field("Range", &FlightRadar::Range);
    c.field("DotSize", &FlightRadar::DotSize);
});

}  // namespace hc
