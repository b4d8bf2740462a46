#include "platform/kits/JoystickKit.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace hc {

JoystickKit::JoystickKit(World&) {}

int JoystickKit::subscribe(const Component* owner, Handler h, bool moveEnd) {
    Sub s;
    s.token = nextToken_++;
    s.owner = owner;
    s.handler = std::move(h);
    s.moveEnd = moveEnd;
    subs_.push_back(std::move(s));
    return subs_.back().token;
}

int JoystickKit::onMove(const Component* owner, Handler h) { return subscribe(owner, std::move(h), false); }

int JoystickKit::onMoveEnd(const Component* owner, Handler h) { return subscribe(owner, std::move(h), true); }

void JoystickKit::unsubscribe(int token) {
    for (Sub& s : subs_)
        if (s.token == token && token != 0) {
            s.token = 0;  // dead: skipped now, erased when no dispatch is running
            s.handler = nullptr;
        }
    prune();
}

void JoystickKit::prune() {
    if (dispatching_ > 0) return;
    subs_.erase(std::remove_if(subs_.begin(), subs_.end(), [](const Sub& s) { return s.token == 0; }), subs_.end());
}

void JoystickKit::hold(const std::string& name, Vec2 axes) {
    Stick& s = sticks_[name];
    s.target = glm::clamp(axes, Vec2(-1), Vec2(1));
    if (!(s.target.x == s.target.x)) s.target.x = 0;  // NaN
    if (!(s.target.y == s.target.y)) s.target.y = 0;
    s.holdQueued = true;
    s.releasing = false;
}

void JoystickKit::release(const std::string& name) {
    const auto it = sticks_.find(name);
    if (it == sticks_.end()) return;
    Stick& s = it->second;
    if (s.held || s.holdQueued) s.releasing = true;
}

Vec2 JoystickKit::axes(const std::string& name) const {
    const auto it = sticks_.find(name);
    return it == sticks_.end() ? Vec2(0) : it->second.axes;
}

bool JoystickKit::held(const std::string& name) const {
    const auto it = sticks_.find(name);
    return it != sticks_.end() && it->second.held;
}

std::vector<std::string> JoystickKit::heldSticks() const {
    std::vector<std::string> names;
    for (const auto& [name, s] : sticks_)
        if ((s.held || s.holdQueued) && !s.releasing) names.push_back(name);
    return names;
}

void JoystickKit::beginFrame(World&) {
    // First settle every stick, then send: a handler that holds or releases a
    // stick affects the next frame, whatever the order of the sticks.
    std::vector<std::pair<StickEvent, bool>> events;
    for (auto& [name, s] : sticks_) {
        if (s.holdQueued) {
            s.holdQueued = false;
            s.held = true;
            s.axes = s.target;
            events.push_back({{name, s.axes}, false});
        } else if (s.releasing) {
            s.releasing = false;
            s.held = false;
            s.axes = Vec2(0);
            events.push_back({{name, Vec2(0)}, true});
        } else if (s.held) {
            events.push_back({{name, s.axes}, false});
        }
    }
    for (const auto& [e, moveEnd] : events) dispatch(e, moveEnd);
}

void JoystickKit::dispatch(const StickEvent& e, bool moveEnd) {
    ++dispatching_;
    // Subscriptions added by a handler hear from the next event on; the list
    // is indexed afresh each time because handlers may grow it.
    const std::size_t count = subs_.size();
    for (std::size_t i = 0; i < count && i < subs_.size(); ++i) {
        if (subs_[i].token == 0 || subs_[i].moveEnd != moveEnd) continue;
        if (!subs_[i].owner.empty()) {
            const Component* c = subs_[i].owner.get();
            if (!c) {
                subs_[i].token = 0;
                subs_[i].handler = nullptr;
                continue;
            }
            if (!c->isActiveAndEnabled()) continue;
        }
        Handler h = subs_[i].handler;  // a copy: the list may change while it runs
        if (h) h(e);
    }
    --dispatching_;
    prune();
}

void JoystickKit::sceneLoaded(World&, Scene& scene) {
    for (Sub& s : subs_) {
        if (s.owner.empty()) continue;  // not owned by a component: kept
        const SceneObject* o = s.owner.object();
        if (!o || o->scene() != &scene || !s.owner.get()) {
            s.token = 0;
            s.handler = nullptr;
        }
    }
    prune();
    // The sticks of the old scene are let go without a move-end event.
    sticks_.clear();
}

static const ServiceRegistration<JoystickKit> reg(20);

}  // namespace hc
