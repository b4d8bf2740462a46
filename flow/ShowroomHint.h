#pragma once
// On the selection screen: says at what cash the second model opens and how
// far the saved cash is from it ("The red model opens at 2500 $ of cash:
// 2150 $ to go."), or that both models are open.
#include "platform/core/Component.h"
#include "platform/ui/Label.h"

namespace hc {

class ShowroomHint : public Component {
public:
    Ref<Label> text;  // where the hint is written

    void onFrame() override;
};

}  // namespace hc
