#pragma once
// The radar map centred on the hero (or the vehicle he is in): sits on the
// minimap's root screen element and places every marker's icon by direction
// and scaled distance, pinning or hiding icons beyond the radar range. There
// is one per scene, found through Instance().
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace hc {

class InnerMap;
class MapArrow;
class MapMarker;
class MarkerGroup;
class ScreenRect;

class MapCanvasController final : public Component {
public:
    // --- shared game-state flags: one value for the whole program, kept across scene loads
    // The scene's one minimap controller, found on first request.
    static inline ObjectRef _instance;

    ObjectRef playerTransform;  // the object at the map's centre; replaced every frame
    ObjectRef player, redcar, greencar, redracercar, yellowcar, hummercar, whitecar, ambulance, policecar1;
    float radarDistance = 10;     // world distance shown inside the circle (before scale)
    bool hideOutOfRadius = true;  // hide icons beyond the radar range instead of pinning them to the rim
    bool useOpacity = true;       // fade pinned icons with distance
    float maxRadarDistance = 10;  // world distance (before scale) beyond which pinned icons are hidden
    bool rotateMap = false;       // turn the map with the centre object's heading
    float scale = 1;              // multiplies both radar distances
    float minimalOpacity = 0.3f;  // lowest opacity of a fading icon
    Ref<ScreenRect> mapRect;      // the root's own rectangle, found at creation
    Ref<InnerMap> innerMap;       // found among the descendants at creation
    Ref<MapArrow> mapArrow;
    Ref<hc::MarkerGroup> markerGroup;
    float innerMapRadius = 0;  // the circle's radius in map units, computed at creation

    // The scene's map, or null (logged) when it has none or more than one.
    [[nodiscard]] static MapCanvasController* Instance();
    [[nodiscard]] InnerMap* InnerMapComponent() const;
    [[nodiscard]] hc::MarkerGroup* MarkerGroup() const;

    // Places or hides one marker's icon.
    void checkIn(MapMarker& marker);
    // Distance from the centre object in the ground plane (x, z); infinite without a centre.
    [[nodiscard]] float distanceToPlayer(const Vec3& position) const;

    void onCreate() override;
    void onFrame() override;

private:
    void chooseCentre();
    void rotate();
};

}  // namespace hc
