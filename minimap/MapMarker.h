#pragma once
// A tracked world object's icon on the minimap: created hidden under the map's
// marker group when the marker starts, placed by the map every frame and kept
// upright; removed with the marker's object.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace hc {

class Image;

class MapMarker : public Component {
public:
    std::string markerSprite;  // the icon picture
    float markerSize = 6.5f;   // icon width and height, map units
    bool isActive = false;     // whether the icon may be shown (switched by the car missions)
    Ref<Image> markerImage;    // the icon, made when the marker starts

    [[nodiscard]] Image* MarkerImage() const;
    void show();
    void hide();
    [[nodiscard]] bool isVisible() const;
    // The marker object's world position.
    [[nodiscard]] Vec3 getPosition() const;
    // The icon's position inside the marker group, map units (x right, y up).
    void setLocalPos(const Vec2& position);
    // Icon colour white with alpha `opacity`.
    void setOpacity(float opacity);

    void onStart() override;
    void onFrame() override;
    void onDisable() override;
    void onDestroy() override;

private:
    void keepUpright();
};

}  // namespace hc
