#pragma once
// A pointer prop: every frame turns its object to look at its target (an arrow
// over the street showing where someone is).
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace hc {

class TargetPod : public Component {
public:
    ObjectRef arrowTarget;  // what the pointer points at; set in content

    void onFrame() override;
};

}  // namespace hc
