#include "app/bot/BotHands.h"

#include <vector>

#include "app/session/Record.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/kits/JoystickKit.h"
#include "platform/services/AdService.h"
#include "platform/services/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonTaps.h"

namespace hc {

namespace {

// The place of `object` in scene order, as a session record names it.
int objectIndex(const Scene& scene, const SceneObject& object) {
    const std::vector<SceneObject*> objects = scene.allObjects();
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (objects[i] == &object) return static_cast<int>(i);
    return -1;
}

}  // namespace

BotHands::TapResult BotHands::tap(World& world, Vec2 point) {
    if (AdService* ads = world.tryService<AdService>(); ads && ads->showing() != 0) {
        // The advert covers the screen: any tap closes it.
        if (log_) log_->feed(world, {InputEvent::Kind::AdvertClose, 0, 0, 0, 0, {}});
        else
            ads->closeShowing();
        return TapResult::Advert;
    }
    // The element drawn last at that point is the one on top; it takes the tap.
    SceneObject* top = ButtonTaps::topAt(world.scene(), point);
    if (!top) {
        if (log_) {
            // Down and up before the next frame: seen as a tap, down in one frame and up in the next.
            log_->feed(world, {InputEvent::Kind::Pointer, point.x, point.y, 1, 0, {}});
            log_->feed(world, {InputEvent::Kind::Pointer, point.x, point.y, 0, 0, {}});
        } else {
            world.service<Input>().queueTap(point);
        }
        return TapResult::World;
    }
    Button* button = ButtonTaps::buttonOf(top, point);
    if (!button) return TapResult::Covered;
    if (!button->pressable()) return TapResult::Refused;
    if (log_) {
        const long long before = button->presses();
        log_->feed(world, {InputEvent::Kind::Press, 0, 0, objectIndex(world.scene(), button->object()), 0, {}});
        return button->presses() > before ? TapResult::Pressed : TapResult::Refused;
    }
    std::string error;
    if (!button->press(&error)) {
        lastError_ = top->path() + ": " + error;
        return TapResult::Refused;
    }
    return TapResult::Pressed;
}

void BotHands::touch(World& world, const Touch& t) {
    if (log_)
        log_->feed(world, {InputEvent::Kind::Touch, t.position.x, t.position.y, t.id, static_cast<int>(t.phase), {}});
    else
        world.service<Input>().queueTouch(t);
}

void BotHands::hold(World& world, const std::string& name, Vec2 axes) {
    auto it = held_.find(name);
    if (it != held_.end() && it->second == axes) return;
    if (log_) log_->feed(world, {InputEvent::Kind::Hold, axes.x, axes.y, 0, 0, name});
    else
        world.service<JoystickKit>().hold(name, axes);
    held_[name] = axes;
}

void BotHands::release(World& world, const std::string& name) {
    if (held_.erase(name) == 0) return;
    if (log_) log_->feed(world, {InputEvent::Kind::Release, 0, 0, 0, 0, name});
    else
        world.service<JoystickKit>().release(name);
}

void BotHands::forget() { held_.clear(); }

void BotHands::releaseAll(World& world) {
    std::vector<std::string> names;
    for (const auto& [name, axes] : held_) names.push_back(name);
    for (const std::string& n : names) release(world, n);
}

}  // namespace hc
