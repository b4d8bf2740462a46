/*
 * Gives a component access to its object, scene and world, and runs its timed work. Named
 * sequences are handed to the scene's sequence runner with the component as owner, so stopping and
 * querying go by owner and name. The invoke calls are built on the same path: each starts a
 * delayedCall sequence named "invoke:" plus the operation, and cancelInvoke finds it again by that
 * name.
 */
#include "platform/Component.h"

#include "platform/ClassRegistry.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

namespace hc {

Component::~Component() = default;

ObjectRef Component::objectRef() const { return object_->ref(); }

const std::string& Component::className() const { return info_->name; }

void Component::setEnabled(bool on) {
    // Setting the same value again returns early, so the scene is told about real changes only.
    if (enabled_ == on) return;
    enabled_ = on;
    if (Scene* s = object_->scene()) s->onEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const { return live_; }

Vec3 Component::position() const { return object_->position(); }

// Needs an object that is in a scene; the scene pointer is not checked here.
World& Component::world() const { return *object_->scene()->world(); }

Scene& Component::scene() const { return *object_->scene(); }

void Component::startSequence(Sequence sequence, std::string_view name) {
    if (removed_ || !object_->scene()) return;
    // A sequence cannot start on an inactive object (it would never be resumed).
    if (!object_->activeInHierarchy()) {
        debugLog("sequence " + std::string(name) + " not started: " + object_->path() + " is inactive");
        return;
    }
    object_->scene()->sequences().start(this, std::move(sequence), name);
}

bool Component::startSequence(std::string_view name) {
    const SequenceInfo* info = info_->sequence(name);
    if (!info) return false;
    startSequence(info->make(*this), name);
    return true;
}

void Component::stopSequence(std::string_view name) {
    if (name.empty() || !object_->scene()) return;
    object_->scene()->sequences().stop(this, name);
}

void Component::stopAllSequences() {
    if (object_->scene()) object_->scene()->sequences().stopAll(this);
}

bool Component::isSequenceRunning(std::string_view name) const {
    return object_->scene() && object_->scene()->sequences().running(this, name);
}

// op is a string held by value because the coroutine outlives the call that started it, and a view
// could dangle by then.
static Sequence delayedCall(Component* self, std::string op, float delay, float interval) {
    co_await wait(delay);
    for (;;) {
        if (const OperationInfo* info = self->classInfo().operation(op)) {
            std::string error;
            if (!info->call(self, {}, error)) debugLog("invoke " + op + ": " + error);
        } else {
            debugLog("invoke " + op + ": no such operation on " + self->className());
        }
        // An interval of 0 means one call; a positive one repeats until the sequence is stopped.
        if (interval <= 0) co_return;
        co_await wait(interval);
    }
}

void Component::invoke(std::string_view operation, float delay) {
    startSequence(delayedCall(this, std::string(operation), delay, 0), "invoke:" + std::string(operation));
}

void Component::invokeRepeating(std::string_view operation, float delay, float interval) {
    // delayedCall reads 0 as "once", so a zero or negative interval becomes 0.0001 s to keep it
    // repeating.
    startSequence(delayedCall(this, std::string(operation), delay, interval > 0 ? interval : 0.0001f),
                  "invoke:" + std::string(operation));
}

void Component::cancelInvoke(std::string_view operation) {
    if (!object_->scene()) return;
    if (!operation.empty()) {
        object_->scene()->sequences().stop(this, "invoke:" + std::string(operation));
        return;
    }
    // An empty operation name cancels all pending invokes of this component and leaves its other
    // sequences running.
    object_->scene()->sequences().stopPrefix(this, "invoke:");
}

}  // namespace hc
