#pragma once
// The selection screen (scene index 1): shows the saved cash, browses two
// display models with the arrow objects, locks the second model until the
// cash reaches its price, and opens the next scene when "select" is tapped.
#include "platform/core/Component.h"
#include "platform/ui/WorldText.h"

namespace hc {

class excavatorselectionscript : public Component {
public:
    // The shown model may be chosen.
    static inline bool sel = false;
    // The model shown: 1 or 2.
    static inline int bus = 1;

    int exnumber = 1;           // model being shown: 1 or 2
    Ref<WorldText> totalSCore;  // shows the cash total
    Ref<WorldText> prices;      // price of a locked model, or a single space
    ObjectRef textLocked;       // "Locked" label
    ObjectRef prizeObj;         // price tag shown with a locked model
    ObjectRef yellow;           // model 1
    ObjectRef red;              // model 2
    ObjectRef three, four;      // further models, always hidden
    ObjectRef left, right;      // the arrow objects (clickable)

    // Cash needed to choose model 2 (compared, never spent).
    static constexpr int kModel2Price = 2500;

    void onStart() override;
    void onFrame() override;
};

}  // namespace hc
