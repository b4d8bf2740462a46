/*
 * Carries out the bot's taps and stick holds and notes what came of them. A tap is settled in a
 * fixed order: an open advert takes it first, then bare screen passes it to the game, then the
 * element on top decides. Stick holds are mirrored in a map so that repeats are dropped, which is
 * right only while the map matches the sticks really held; hence forget() after a scene change.
 */
#include "app/BotHands.h"

#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/kits/JoystickKit.h"
#include "platform/services/AdService.h"
#include "platform/services/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonTaps.h"

namespace hc {

BotHands::TapResult BotHands::tap(World& world, Vec2 point) {
    if (AdService* ads = world.tryService<AdService>(); ads && ads->showing() != 0) {
        ads->closeShowing();  // the advert covers the screen: any tap closes it
        return TapResult::Advert;
    }
    // The element drawn last at that point is the one on top; it takes the tap.
    SceneObject* top = ButtonTaps::topAt(world.scene(), point);
    if (!top) {
        world.service<Input>().queueTap(point);
        return TapResult::World;
    }
    // An element without a button still swallows the tap, so nothing is queued for the game behind
    // it.
    Button* button = ButtonTaps::buttonOf(top, point);
    if (!button) return TapResult::Covered;
    if (!button->pressable()) return TapResult::Refused;
    std::string error;
    if (!button->press(&error)) {
        lastError_ = top->path() + ": " + error;
        return TapResult::Refused;
    }
    return TapResult::Pressed;
}

void BotHands::hold(World& world, const std::string& name, Vec2 axes) {
    auto it = held_.find(name);
    if (it != held_.end() && it->second == axes) return;
    world.service<JoystickKit>().hold(name, axes);
    held_[name] = axes;
}

void BotHands::release(World& world, const std::string& name) {
    if (held_.erase(name) == 0) return;
    world.service<JoystickKit>().release(name);
}

void BotHands::forget() { held_.clear(); }

void BotHands::releaseAll(World& world) {
    // release() erases from held_, so the names are copied first; erasing during the loop over the
    // map would break its iterator.
    std::vector<std::string> names;
    for (const auto& [name, axes] : held_) names.push_back(name);
    for (const std::string& n : names) release(world, n);
}

}  // namespace hc
