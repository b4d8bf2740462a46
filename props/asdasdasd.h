#pragma once
// A switch prop: when its object is tapped (the pointer goes down on its
// collider), activates `waterfall`.
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace hc {

class asdasdasd : public Component {
public:
    ObjectRef waterfall;  // switched on by a tap; set in content
    ObjectRef water;      // kept for content that sets it; not used

    void onFrame() override;  // the tap test
};

}  // namespace hc
