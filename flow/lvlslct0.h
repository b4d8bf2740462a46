#pragma once
// Story selection: tapping the object named "story1", "story2" or "story3"
// opens that story (level selection, story 2 scene, story 3 scene).
#include "platform/core/Component.h"

namespace hc {

class lvlslct0 : public Component {
public:
    void onFrame() override;
};

}  // namespace hc
