#pragma once
// The radar of an air battle, a round screen element: a dot for each object
// carrying one of Tags within Range of the player's aircraft, placed by its
// bearing from the aircraft's heading (ahead is up) and its distance scaled
// to the radar's radius; beyond Range a dot waits on the rim. The dots of
// tag k take colour k of Colors (the last one when there are fewer). They are
// children named "RadarDot" that the radar makes as it needs them.
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace hc {

class FlightRadar : public Component {
public:
    std::string PlayerTag = "Player";
    std::vector<std::string> Tags = {"Enemy"};
    std::vector<Color> Colors = {{1, 0.2f, 0.2f, 1}};
    float Range = 1500;  // m at the rim
    float DotSize = 10;  // pixels

    void onAfterFrame() override;

private:
    [[nodiscard]] SceneObject& dot(std::size_t index);
    std::vector<ObjectRef> dots_;
};

}  // namespace hc
