/*
 * Rebuilds the list of marks in each GUI pass and draws one label for each entry, so the stored
 * marks match what was drawn. Tagged objects are filtered by distance first and then by their
 * projection through the main camera. The Gui's skin is shared state: it is changed for the labels
 * and put back at the end.
 */
#include "platform/flight/FlightIndicator.h"

#include <cmath>
#include <string>

#include "platform/core/ClassRegistry.h"
#include "platform/core/FlagRegistry.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/flight/WeaponController.h"
#include "platform/flight/WeaponLauncher.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Screen.h"

namespace hc {

// An empty name, an unknown flag and a flag that does not hold a bool all count as "not hidden",
// so a misspelled name leaves the indicator showing.
bool FlightIndicator::hidden() const {
    if (HideWhileFlag.empty()) return false;
    const FlagInfo* flag = FlagRegistry::instance().find(HideWhileFlag);
    if (!flag) return false;
    const Value v = flag->get();
    return v.is<bool>() && v.as<bool>();
}

void FlightIndicator::onGui() {
    // Cleared before the early returns, so a hidden indicator or a missing camera leaves no stale
    // marks for readers.
    marks_.clear();
    if (hidden()) return;
    const Camera* camera = Camera::main();
    if (!camera) return;
    const Screen& screen = world().service<Screen>();
    const auto w = static_cast<float>(screen.width()), h = static_cast<float>(screen.height());
    // Stays null when no launcher reports a target, and then no mark is drawn as locked. The
    // search below ends at the first null launcher.
    const SceneObject* locked = nullptr;
    // The lock of the aircraft's first launcher that locks (its missile rack), whichever weapon is chosen.
    if (const WeaponController* wc = get<WeaponController>())
        for (int i = 0; !locked && wc->launcher(i); ++i) locked = wc->launcher(i)->lockedTarget();
    const Vec3 from = object().position();
    Gui& gui = world().service<Gui>();
    // A full copy of the skin; any return added between here and the restoring line would leak
    // these settings into other GUI code.
    const GuiSkin kept = gui.skin;
    gui.skin.alignment = "middle-center";
    gui.skin.fontSize = 16;
    gui.skin.color = Color{0.3f, 1, 0.4f, 1};
    for (const std::string& tag : Tags) {
        for (SceneObject* o : scene().findAllWithTag(tag)) {
            if (o->destroyed() || o == &object()) continue;
            const float distance = glm::distance(o->position(), from);
            if (distance > Range) continue;
            const Vec3 p = camera->worldToScreenPoint(o->position());
            // The depth test is needed as well as the screen bounds, because a point behind the
            // camera can still project inside them.
            if (p.z <= camera->nearClip || p.x < 0 || p.x > w || p.y < 0 || p.y > h) continue;
            const bool isLocked = o == locked;
            marks_.push_back({o->ref(), Vec2(p.x, p.y), distance, isLocked});
            const std::string metres = std::to_string(static_cast<int>(std::lround(distance)));
            const std::string text = isLocked ? "[[ " + metres + " ]]" : "[ " + metres + " ]";
            // Screen points count y from the bottom and label rectangles from the top, hence h -
            // p.y. With h 1080, p.y 800 and MarkSize 60 the label's top is 250, which centres it
            // on the object.
            gui.label({p.x - MarkSize * 0.5f, h - p.y - MarkSize * 0.5f, MarkSize, MarkSize}, text);
        }
    }
    gui.skin = kept;
}

static const Registration<FlightIndicator> registration("FlightIndicator", [](ClassBuilder<FlightIndicator>& c) {
    c.field("Tags", &FlightIndicator::Tags);
    c.field("Range", &FlightIndicator::Range);
    c.field("HideWhileFlag", &FlightIndicator::HideWhileFlag);
    c.field("MarkSize", &FlightIndicator::MarkSize);
});

}  // namespace hc
