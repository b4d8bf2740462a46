/*
 * Rewrites a label every frame from the saved cash, comparing it with the price constant of the
 * selection screen so that hint and lock agree.
 */
#include "flow/ShowroomHint.h"

#include <string>

#include "flow/excavatorselectionscript.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/World.h"
#include "platform/services/PrefStore.h"

namespace hc {

void ShowroomHint::onFrame() {
    Label* label = text.get();
    if (!label) return;
    constexpr int price = excavatorselectionscript::kModel2Price;
    // Read afresh each frame, with 0 when nothing is saved. Cash of 2499 gives "1 $ to go";
    // exactly 2500 counts as open.
    const int cash = world().prefs().getInt("myCash", 0);
    label->text = cash >= price ? "Both models are open: pick one and tap Select."
                                : "The red model opens at " + std::to_string(price) +
                                      " $ of cash: " + std::to_string(price - cash) + " $ to go.";
}

namespace {

// Reports at content-check time the unset label that onFrame() silently tolerates.
void check(const ShowroomHint& c, std::vector<ContentError>& out) {
    if (!c.text.get())
        out.push_back(ContentError::about(c, "text", "text is not set (the label the hint is written in)",
                                          "set \"text\" to the path of an object with a Label"));
}

const Registration<ShowroomHint> registration("ShowroomHint", [](ClassBuilder<ShowroomHint>& c) {
    c.field("text", &ShowroomHint::text);
    c.check(&check);
});

}  // namespace
}  // namespace hc
