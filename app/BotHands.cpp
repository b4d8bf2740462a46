#include "app/BotHands.h"

#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/kits/JoystickKit.h"
#include "platform/services/AdService.h"
#include "platform/services/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenRect.h"

namespace hc {

namespace {

template <class T>
T* live(const SceneObject& o) {
    T* c = o.get<T>();
    return c && c->enabled() ? c : nullptr;
}

}  // namespace

BotHands::TapResult BotHands::tap(World& world, Vec2 point) {
    if (AdService* ads = world.tryService<AdService>(); ads && ads->showing() != 0) {
        ads->closeShowing();  // the advert covers the screen: any tap closes it
        return TapResult::Advert;
    }
    // The element drawn last at that point is the one on top; it takes the tap.
    SceneObject* top = nullptr;
    for (SceneObject* o : world.scene().allObjects()) {
        if (!o->activeInHierarchy() || o->destroyed()) continue;
        const ScreenRect* rect = live<ScreenRect>(*o);
        if (!rect || !rect->contains(point)) continue;
        if (live<Image>(*o) || live<Button>(*o)) top = o;  // a bare text lets the tap through
    }
    if (!top) {
        world.service<Input>().queueTap(point);
        return TapResult::World;
    }
    // An icon or picture inside a button belongs to that button.
    Button* button = nullptr;
    for (SceneObject* o = top; o && !button; o = o->parent()) {
        const ScreenRect* rect = live<ScreenRect>(*o);
        if (rect && rect->contains(point)) button = live<Button>(*o);
    }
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
    std::vector<std::string> names;
    for (const auto& [name, axes] : held_) names.push_back(name);
    for (const std::string& n : names) release(world, n);
}

}  // namespace hc
